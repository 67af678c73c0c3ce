#include "render/font_renderer.h"

#include <cerrno>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include <cmath>
#include <cstdlib>
#include <new>

#include "render/colour_scale.h"
#include "render/font_bytes.h"
#include "render/font_kerning.h"
#include "render/font_marks.h"
#include "render/kerning_apart.h"
#include "render/glyph_label.h"
#include "render/gray_pack.h"
#include "render/pixel_rows.h"
#include "render/whole_pixels.h"

namespace glyphsmith {

// The font engine's objects and the scratch storage reused for every letter.
// Released in reverse order of creation, whatever state the renderer is in.
struct FreeTypeHandles {
    // FreeType allocates through `memory`, which notes a refused allocation:
    // FreeType reports some as other errors (a module it could not add is left
    // out without a word), so the note is what tells that memory ran out.
    FT_MemoryRec_ memory{};
    bool memoryRefused = false;
    // The memory face reads these; they outlive the face. Twins on other
    // threads share them: FreeType only reads a memory face's bytes.
    std::shared_ptr<const FontBytes> fontBytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Bitmap converted;        // FT_Bitmap_Convert's target for 2-bit, 4-bit and LCD bitmaps
    std::vector<uint8_t> gray;  // gray rows waiting to be packed at 2 and 4 bpp
    std::vector<uint8_t> blankRow;  // stands in for a bitmap that has a size but no pixel memory
    ColourBitmap colour;            // a colour glyph scaled to the run's size

    FreeTypeHandles();
    ~FreeTypeHandles() {
        if (library) FT_Bitmap_Done(library, &converted);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_Library(library);
    }
    FreeTypeHandles(const FreeTypeHandles&) = delete;
    FreeTypeHandles& operator=(const FreeTypeHandles&) = delete;
};

namespace {

FreeTypeHandles& handlesOf(FT_Memory memory) { return *static_cast<FreeTypeHandles*>(memory->user); }

void* allocateForFreeType(FT_Memory memory, long size) {
    void* block = std::malloc(static_cast<size_t>(size));
    if (!block) handlesOf(memory).memoryRefused = true;
    return block;
}

void freeForFreeType(FT_Memory, void* block) { std::free(block); }

void* reallocateForFreeType(FT_Memory memory, long, long newSize, void* block) {
    void* moved = std::realloc(block, static_cast<size_t>(newSize));
    if (!moved) handlesOf(memory).memoryRefused = true;
    return moved;
}

// Whatever FreeType made of a refused allocation, the run ran out of memory.
void requireMemoryGranted(const FreeTypeHandles& ft) {
    if (ft.memoryRefused) throw std::bad_alloc();
}

// FreeType's own texts for its error codes, which its library build may leave out of FT_Error_String.
struct FreeTypeErrorText {
    int code;
    const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeErrorText kFreeTypeErrors[] =
#include FT_ERRORS_H

std::string freeTypeReason(FT_Error error) {
    for (const FreeTypeErrorText& entry : kFreeTypeErrors)
        if (entry.text && entry.code == error) return entry.text;
    return "error " + std::to_string(error);
}

constexpr uint32_t kSpace = 32;
constexpr uint64_t kLargestFaceIndex = 0xFFFF;
// Far beyond any box the output formats hold (255), so such a glyph still
// gets the formats' own error; a larger one is damage, not drawn at all.
constexpr FT_Pos kLargestGlyphPixels = 2048;

bool isSupportedDepth(int32_t bpp) {
    return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
}

// Loading without FT_LOAD_RENDER; loadGlyph renders after checking the box.
// FT_LOAD_COLOR keeps colour bitmaps as BGRA, so their coverage can be taken
// from the alpha channel rather than from FreeType's luminance flattening.
// --hinting light is FreeType's auto-hinter fitting heights only, whatever
// hinting the font brings; none loads the outlines as they are drawn.
FT_Int32 loadFlags(int32_t bpp, Hinting hinting) {
    FT_Int32 flags = FT_LOAD_COLOR;
    if (hinting == Hinting::Light) flags |= FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
    if (hinting == Hinting::None) flags |= FT_LOAD_NO_HINTING;
    return bpp == 1 ? (flags | FT_LOAD_MONOCHROME) : flags;
}

std::string facesCount(FT_Long faces) {
    if (faces == 1) return "1 face (0)";
    return std::to_string(faces) + " faces (0 to " + std::to_string(faces - 1) + ")";
}

std::string strikeList(FT_Face face) {
    std::string list;
    for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
        if (!list.empty()) list += ", ";
        list += std::to_string((face->available_sizes[i].y_ppem + 32) >> 6);
    }
    return list;
}

std::string sizeFailure(FT_Face face, uint32_t size, FT_Error error) {
    std::string pixels = std::to_string(size) + " pixels";
    if (FT_IS_SCALABLE(face))
        return "FreeType cannot set the font to " + pixels + " (error " + std::to_string(error) + ")";
    if (face->num_fixed_sizes == 0)
        return "the font has no outlines and no bitmap strikes, so it cannot be drawn at " + pixels;
    return "the font has no outlines and no bitmap strike of " + pixels + "; its strikes are " +
           strikeList(face);
}

PixelSource sourceOf(const FT_Bitmap& bitmap, PixelFormat format, int32_t levels) {
    PixelSource source;
    source.format = format;
    source.levels = levels;
    source.rows = bitmap.rows;
    source.width = bitmap.width;
    source.pitch = bitmap.pitch;
    source.buffer = bitmap.buffer;
    return source;
}

// Describes the glyph slot's bitmap in one of the forms the row writers read,
// converting 2-bit, 4-bit and LCD bitmaps to 8-bit levels first. False when
// FreeType's bitmap cannot be read.
bool describeSlotBitmap(FreeTypeHandles& ft, PixelSource& source) {
    const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
    if (bitmap.rows == 0 || bitmap.width == 0) {
        source = sourceOf(bitmap, PixelFormat::Gray, 256);
        return true;
    }
    if (!bitmap.buffer) {  // a BDF glyph without a BITMAP section: blank rows of its size
        ft.blankRow.assign(bitmap.width, 0);
        source = sourceOf(bitmap, PixelFormat::Gray, 256);
        source.buffer = ft.blankRow.data();
        source.pitch = 0;
        return true;
    }
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: source = sourceOf(bitmap, PixelFormat::Mono, 2); return true;
    case FT_PIXEL_MODE_GRAY: source = sourceOf(bitmap, PixelFormat::Gray, bitmap.num_grays); return true;
    case FT_PIXEL_MODE_BGRA: source = sourceOf(bitmap, PixelFormat::Bgra, 256); return true;
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V:
        if (FT_Bitmap_Convert(ft.library, &bitmap, &ft.converted, 1) != 0) return false;
        source = sourceOf(ft.converted, PixelFormat::Gray, ft.converted.num_grays);
        return true;
    default: return false;
    }
}

// Loads the glyph, refuses one whose box is absurdly large before anything is
// rasterised, then renders it the way FT_LOAD_RENDER would. A colour strike's
// glyph keeps its colour whatever the depth: it is never stored at `bpp`.
bool loadGlyph(FT_Face face, uint32_t code, int32_t bpp, Hinting hinting, bool colourStrike) {
    if (FT_Load_Char(face, code, loadFlags(colourStrike ? 8 : bpp, hinting)) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->metrics.width / 64 > kLargestGlyphPixels || slot->metrics.height / 64 > kLargestGlyphPixels ||
        slot->bitmap.width > kLargestGlyphPixels || slot->bitmap.rows > kLargestGlyphPixels)
        return false;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) return true;
    return FT_Render_Glyph(slot, bpp == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0;
}

// A font of colour bitmaps only (CBDT, sbix): its glyphs are scaled from a strike.
bool isColourStrikeFont(FT_Face face) {
    return FT_HAS_COLOR(face) && !FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0;
}

// The strike a colour glyph is scaled from: the smallest at least `size`
// pixels high, so it is scaled down; the largest when all are smaller.
FT_Int strikeFor(FT_Face face, uint32_t size) {
    FT_Int chosen = 0;
    for (FT_Int i = 1; i < face->num_fixed_sizes; ++i) {
        FT_Pos have = face->available_sizes[chosen].y_ppem;
        FT_Pos ppem = face->available_sizes[i].y_ppem;
        FT_Pos wanted = static_cast<FT_Pos>(size) << 6;
        bool better = have < wanted ? ppem > have : (ppem >= wanted && ppem < have);
        if (better) chosen = i;
    }
    return chosen;
}

int32_t roundUpTo(int32_t value, int32_t multiple) {
    int32_t rest = value % multiple;
    return rest == 0 ? value : value - rest + multiple;
}

}  // namespace

FreeTypeHandles::FreeTypeHandles() {
    memory.user = this;
    memory.alloc = allocateForFreeType;
    memory.free = freeForFreeType;
    memory.realloc = reallocateForFreeType;
    FT_Bitmap_Init(&converted);
}

FontRenderer::FontRenderer(const std::string& fontPath, uint32_t size, int32_t bpp, FaceLoad load)
    : size_(size), bpp_(bpp), load_(load), ft(std::make_unique<FreeTypeHandles>()) {
    size_t separator = fontPath.find_last_of("/\\");
    fontName_ = separator == std::string::npos ? fontPath : fontPath.substr(separator + 1);
    if (load_.face) fontName_ += "#" + std::to_string(*load_.face);
    auto bytes = std::make_shared<FontBytes>();
    errno = 0;
    bool read = readFontFile(fontPath, *bytes, failure_);
    if (!read && errno == ENOENT) failedStep_ = FontStep::FindFile;
    ft->fontBytes = std::move(bytes);
    if (!read) return;
    openFace(fontPath);
}

FontRenderer::FontRenderer(std::vector<uint8_t> fontBytes, const std::string& name, uint32_t size, int32_t bpp,
                           FaceLoad load)
    : fontName_(name), size_(size), bpp_(bpp), load_(load), ft(std::make_unique<FreeTypeHandles>()) {
    auto bytes = std::make_shared<FontBytes>();
    bytes->reserve(fontBytes.size());
    std::copy(fontBytes.begin(), fontBytes.end(), bytes->data);
    bytes->size = fontBytes.size();
    ft->fontBytes = std::move(bytes);
    openFace(name);
}

FontRenderer::FontRenderer(const FontRenderer& original, TwinTag)
    : fontName_(original.fontName_), size_(original.size_), bpp_(original.bpp_), load_(original.load_),
      ft(std::make_unique<FreeTypeHandles>()) {
    ft->fontBytes = original.ft->fontBytes;
    openFace(fontName_);
}

std::unique_ptr<FontRenderer> FontRenderer::twin() const {
    return std::unique_ptr<FontRenderer>(new FontRenderer(*this, TwinTag{}));
}

void FontRenderer::openFace(const std::string& shownName) {
    if (ft->fontBytes->size == 0) {
        failure_ = "the font file " + shownName + " is empty";
        return;
    }
    // As FT_Init_FreeType does, with the memory that notes a refusal.
    FT_Error error = FT_New_Library(&ft->memory, &ft->library);
    if (error != 0) {
        ft->library = nullptr;
        requireMemoryGranted(*ft);
        failure_ = "FreeType did not start: " + freeTypeReason(error);
        return;
    }
    FT_Add_Default_Modules(ft->library);
    FT_Set_Default_Properties(ft->library);
    requireMemoryGranted(*ft);
    // The face asked for is opened directly; only when it does not open is
    // face 0 asked how many faces the file has, for the message.
    // FreeType reads the index's upper bits as a named instance, so a larger
    // index is never passed on: no file has that many faces.
    const uint64_t wanted = load_.face.value_or(0);
    error = wanted <= kLargestFaceIndex ? openFaceAt(static_cast<long>(wanted)) : FT_Err_Invalid_Argument;
    if (error != 0 && wanted != 0) {
        FT_Face first = nullptr;
        FT_Error firstError = FT_New_Memory_Face(ft->library, ft->fontBytes->data,
                                                 static_cast<FT_Long>(ft->fontBytes->size), 0, &first);
        requireMemoryGranted(*ft);
        if (firstError != 0) {
            error = firstError;
        } else {
            FT_Long faces = first->num_faces;
            FT_Done_Face(first);
            if (wanted >= static_cast<uint64_t>(faces)) {
                failedStep_ = FontStep::TakeFace;
                failure_ = shownName + " has " + facesCount(faces) + "; there is no face " + std::to_string(wanted);
            } else {
                failure_ = "FreeType cannot open face " + std::to_string(wanted) + " of the font file " + shownName +
                           ": " + freeTypeReason(error);
            }
            return;
        }
    }
    if (error != 0) {
        // The bytes were read: what FreeType refuses is not a font it knows (a text, an image, a damaged file).
        failure_ = shownName + " is not a font file FreeType can open (" + freeTypeReason(error) +
                   "): give a TrueType, OpenType, WOFF, BDF or PCF font";
        return;
    }
    failedStep_ = FontStep::SetSize;
    applySize();
    if (failure_.empty()) failedStep_ = FontStep::Ready;
}

int64_t FontRenderer::faceCount() const { return ft->face ? static_cast<int64_t>(ft->face->num_faces) : 0; }

std::string FontRenderer::faceTitle() const {
    if (!ft->face) return {};
    std::string title = ft->face->family_name ? ft->face->family_name : "";
    if (ft->face->style_name) title += (title.empty() ? "" : " ") + std::string(ft->face->style_name);
    return title;
}

int FontRenderer::openFaceAt(long index) {
    FT_Error error = FT_New_Memory_Face(ft->library, ft->fontBytes->data, static_cast<FT_Long>(ft->fontBytes->size),
                                        static_cast<FT_Long>(index), &ft->face);
    requireMemoryGranted(*ft);
    if (error != 0) ft->face = nullptr;
    return error;
}

bool FontRenderer::fontCutShort() const { return ft->fontBytes && ft->fontBytes->cutShort(); }

FontRenderer::~FontRenderer() = default;

// The size is set once; every letter is then loaded at it. A font of colour
// strikes is loaded at the strike its glyphs are scaled from.
void FontRenderer::applySize() {
    if (isColourStrikeFont(ft->face)) {
        FT_Int strike = strikeFor(ft->face, size_);
        FT_Error result = FT_Select_Size(ft->face, strike);
        requireMemoryGranted(*ft);
        if (result != 0) {
            failure_ = "FreeType cannot select the font's colour strike of " + strikeList(ft->face) +
                       " pixels: " + freeTypeReason(result);
            return;
        }
        colourScale_ = size_ / (ft->face->available_sizes[strike].y_ppem / 64.0);
        return;
    }
    FT_Error result = FT_Set_Pixel_Sizes(ft->face, 0, size_);
    requireMemoryGranted(*ft);
    if (result != 0) failure_ = sizeFailure(ft->face, size_, result);
}

bool FontRenderer::renderGlyph(uint32_t code, GlyphImage& image, std::vector<uint8_t>& bitmap) {
    if (!ready()) return false;
    PixelSource source;
    bool loaded = isSupportedDepth(bpp_) && loadGlyph(ft->face, code, bpp_, load_.hinting, colour()) &&
                  describeSlotBitmap(*ft, source);
    requireMemoryGranted(*ft);
    if (!loaded) return false;
    if (colour()) return renderColourGlyph(code, source, image, bitmap);

    // The space keeps no rows; its layout still follows FreeType's bitmap.
    if (code == kSpace) source.rows = 0;
    int32_t width = static_cast<int32_t>(source.width);
    int32_t rowBytes = 0;
    int32_t boxWidth = width;
    if (bpp_ == 1) {
        rowBytes = writeMonoRows(source, bitmap);
    } else if (bpp_ == 8) {
        writeGrayRows(source, bitmap);
        rowBytes = width;
    } else {
        writeGrayRows(source, ft->gray);
        rowBytes = packGrayRows(ft->gray.data(), width, static_cast<int32_t>(source.rows), bpp_, bitmap);
        boxWidth = roundUpTo(width, 8 / bpp_);
    }

    image.code = code;
    writeGlyphLabel(code, image.label);
    image.width = width;
    image.boxWidth = boxWidth;
    image.rows = static_cast<int32_t>(source.rows);
    image.bpp = bpp_;
    image.rowBytes = rowBytes;
    const FT_GlyphSlot slot = ft->face->glyph;
    if (load_.hinting == Hinting::Font) {
        image.ofsX = wholePixels(slot->metrics.horiBearingX);
        image.ofsY = wholePixels(slot->metrics.horiBearingY - slot->metrics.height);
    } else {
        // Unhinted or light-hinted outlines have fractional bearings; the
        // bitmap sits where FreeType put it, which truncating would miss by a pixel.
        image.ofsX = slot->bitmap_left;
        image.ofsY = slot->bitmap_top - static_cast<int32_t>(slot->bitmap.rows);
    }
    image.fontAdvance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    return true;
}

// The strike's glyph scaled to the run's size, stored as straight BGRA.
bool FontRenderer::renderColourGlyph(uint32_t code, const PixelSource& source, GlyphImage& image,
                                     std::vector<uint8_t>& bitmap) {
    const FT_GlyphSlot slot = ft->face->glyph;
    bool pixels = source.rows > 0 && source.width > 0 && code != kSpace;
    if (pixels && source.format != PixelFormat::Bgra) return false;  // a strike glyph without colour
    ColourBitmap& scaled = ft->colour;
    PixelSource placed = source;
    if (!pixels) placed.rows = placed.width = 0;
    scaleColourBitmap(placed, slot->bitmap_left, slot->bitmap_top, colourScale_, scaled);
    bitmap.swap(scaled.bgra);

    image.code = code;
    writeGlyphLabel(code, image.label);
    image.width = image.boxWidth = scaled.width;
    image.rows = scaled.rows;
    image.bpp = kColourBpp;
    image.rowBytes = scaled.width * 4;
    image.ofsX = scaled.left;
    image.ofsY = scaled.top - scaled.rows;
    image.fontAdvance = static_cast<int32_t>(std::lround(slot->advance.x / 64.0 * colourScale_));
    return true;
}

bool FontRenderer::hasGlyph(uint32_t code) const {
    return ft->face && FT_Get_Char_Index(ft->face, code) != 0;
}

FontLine FontRenderer::line() const {
    if (!ready()) return {};
    const FT_Size_Metrics& metrics = ft->face->size->metrics;
    if (colour())
        return FontLine{static_cast<int32_t>(std::lround(metrics.ascender / 64.0 * colourScale_)),
                        static_cast<int32_t>(std::lround(-metrics.descender / 64.0 * colourScale_))};
    return FontLine{static_cast<int32_t>((metrics.ascender + 32) >> 6),
                    static_cast<int32_t>((-metrics.descender + 32) >> 6)};
}

// The top of the letter's ink above the baseline as it is drawn, if the font has the letter.
std::optional<int32_t> FontRenderer::inkTop(uint32_t code) {
    if (!hasGlyph(code)) return std::nullopt;
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    if (!renderGlyph(code, image, bitmap) || image.rows == 0) return std::nullopt;
    return image.ofsY + image.rows;
}

FontMarks FontRenderer::marks() {
    FontMarks marks;
    if (!ready()) return marks;
    TableMarks table = tableMarks(ft->face);
    requireMemoryGranted(*ft);
    marks.capHeight = table.capHeight ? *table.capHeight : inkTop('H').value_or(0);
    marks.xHeight = table.xHeight ? *table.xHeight : inkTop('x').value_or(0);
    if (table.underlineThickness) {
        marks.underlinePosition = *table.underlinePosition;
        marks.underlineThickness = *table.underlineThickness;
    }
    return marks;
}

Kerning FontRenderer::kerning(const std::vector<uint32_t>& letters) const {
    if (!ready()) return {};
    Kerning kerning = kerningApart([this, &letters] { return fontKerning(ft->face, letters); });
    requireMemoryGranted(*ft);
    return kerning;
}

}  // namespace glyphsmith
