// Opening and rasterising arbitrary font files.
//
// Input: a 12-byte header, then the font file's bytes.
//   byte 0       size selector: size = 9 + byte % 247 (the sizes the command line allows)
//   byte 1       bits 0-1 depth (1, 2, 4, 8); bit 2 a second pass with a second
//                renderer at another size and depth (bits 4-5); bit 3 the letters
//                through a glyph source as well, with the font's own advance when
//                bit 7 is set; bit 6 hand the font over as bytes instead of by file
//                name (both end in FreeType's memory face, the second without the
//                file reading)
//   bytes 2-11   five extra letter codes, little-endian
// Every rendered letter's layout is checked against its bitmap, and every
// one-bit bitmap's repacking against a pixel-by-pixel reading of it.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "render/font_renderer.h"
#include "render/glyph_image.h"
#include "render/glyph_source.h"
#include "render/mono_pack.h"

using namespace glyphsmith;

namespace {

constexpr size_t kHeaderSize = 12;
constexpr int32_t kDepths[] = {1, 2, 4, 8};

// ASCII, a few Latin/Cyrillic letters, Han and CJK punctuation, and the edges
// of the 16-bit range.
const uint32_t kFixedCodes[] = {
    0x0000, 0x0009, 0x0020, 0x0021, 0x0030, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046,
    0x0047, 0x004A, 0x0053, 0x0057, 0x0067, 0x006A, 0x007E, 0x007F, 0x0080, 0x00E9, 0x0416,
    0x263A, 0x3002, 0x4E00, 0x4E2D, 0x5B57, 0x6587, 0x9F8D, 0xD800, 0xFEFF, 0xFF0C, 0xFFFD, 0xFFFF,
};

bool sameImage(const GlyphImage& a, const GlyphImage& b) {
    return a.code == b.code && std::memcmp(a.label, b.label, sizeof a.label) == 0 && a.width == b.width &&
           a.boxWidth == b.boxWidth && a.rows == b.rows && a.bpp == b.bpp && a.rowBytes == b.rowBytes &&
           a.ofsX == b.ofsX && a.ofsY == b.ofsY && a.fontAdvance == b.fontAdvance;
}

void checkLabel(const GlyphImage& image) {
    unsigned code = image.code;
    unsigned char want[4] = {0, 0, 0, 0};
    size_t length = 3;  // the letter's bytes; the zero byte after them ends the label
    if (code < 0x80) {
        length = 1;
        want[0] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        length = 2;
        want[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        want[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        want[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        want[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        want[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    FUZZ_CHECK(std::memcmp(image.label, want, code == 0 ? 1 : length + 1) == 0);
}

void checkLayout(const FontRenderer& renderer, uint32_t code, const GlyphImage& image,
                 const std::vector<uint8_t>& bitmap) {
    FUZZ_CHECK(image.code == code);
    // a colour strike's glyphs come as straight BGRA whatever depth the run asked for
    FUZZ_CHECK(image.bpp == renderer.bpp() || isColourGlyph(image));
    FUZZ_CHECK(image.width >= 0 && image.rows >= 0 && image.rowBytes >= 0);
    FUZZ_CHECK(bitmap.size() == static_cast<size_t>(image.rowBytes) * static_cast<size_t>(image.rows));
    checkLabel(image);
    if (code == 0x20) {  // no pixels; the glyph source gives it its width
        FUZZ_CHECK(image.rows == 0);
        FUZZ_CHECK(bitmap.empty());
        return;
    }
    const int32_t perByte = 8 / image.bpp;
    switch (image.bpp) {
    case 1:
        FUZZ_CHECK(image.boxWidth == image.width);
        // FreeType's row length; 0 only for a bitmap without pixel memory, which repacks as blank
        FUZZ_CHECK(image.rowBytes >= (image.width + 7) / 8 || bitmap.empty());
        break;
    case 8:
        FUZZ_CHECK(image.boxWidth == image.width);
        FUZZ_CHECK(image.rowBytes == image.width);
        break;
    case kColourBpp:
        FUZZ_CHECK(image.boxWidth == image.width);
        FUZZ_CHECK(image.rowBytes == image.width * 4);
        break;
    default:
        FUZZ_CHECK(image.boxWidth >= image.width && image.boxWidth < image.width + perByte);
        FUZZ_CHECK(image.boxWidth % perByte == 0);
        FUZZ_CHECK(image.rowBytes * perByte == image.boxWidth);
        // the places right of the glyph in each row's last byte stay 0
        for (int32_t row = 0; row < image.rows; ++row)
            for (int32_t x = image.width; x < image.boxWidth; ++x) {
                uint8_t byte = bitmap[static_cast<size_t>(row) * image.rowBytes + x / perByte];
                int32_t shift = 8 - image.bpp * (x % perByte + 1);
                FUZZ_CHECK(((byte >> shift) & ((1 << image.bpp) - 1)) == 0);
            }
        break;
    }
}

void checkRepacking(const GlyphImage& image, const std::vector<uint8_t>& bitmap, std::vector<uint8_t>& packed) {
    int32_t length = packMonoBits(bitmap, image, packed);
    FUZZ_CHECK(length == glyphBitmapLength(image));
    FUZZ_CHECK(packed.size() == static_cast<size_t>(length));
    if (image.rows == 0) return;
    const int64_t pixels = static_cast<int64_t>(image.rows) * image.boxWidth;
    const int64_t bits = static_cast<int64_t>(length) * 8;
    // Damaged fonts can give glyphs of millions of pixels; there only the
    // first and the last stretch are compared, bit by bit.
    constexpr int64_t kStretch = 1 << 16;
    for (int64_t p = 0; p < bits; ++p) {
        if (p == kStretch && bits > 2 * kStretch) p = bits - kStretch;
        bool want = false;
        if (p < pixels) {
            int64_t row = p / image.boxWidth, x = p % image.boxWidth;
            if (x / 8 < image.rowBytes)  // a row without bytes (no pixel memory) is blank
                want = (bitmap[static_cast<size_t>(row * image.rowBytes + x / 8)] >> (7 - x % 8)) & 1;
        }
        bool got = (packed[static_cast<size_t>(p / 8)] >> (7 - p % 8)) & 1;
        FUZZ_CHECK(got == want);
    }
}

// Damaged fonts can yield glyphs of tens of millions of pixels; an input stops
// rendering once its letters have covered this many, to stay far below the timeout.
constexpr int64_t kPixelBudget = int64_t{1} << 23;

// Renders one letter and checks it; returns the pixels it covered.
int64_t renderOne(FontRenderer& renderer, uint32_t code, GlyphImage& image, std::vector<uint8_t>& bitmap,
                  std::vector<uint8_t>& packed) {
    (void)renderer.hasGlyph(code);
    const GlyphImage before = image;
    const std::vector<uint8_t> bitmapBefore = bitmap;
    if (!renderer.renderGlyph(code, image, bitmap)) {
        FUZZ_CHECK(sameImage(image, before));
        FUZZ_CHECK(bitmap == bitmapBefore);
        FUZZ_CHECK(renderer.ready());  // a failed letter is the letter's trouble, not the renderer's
        return 0;
    }
    FUZZ_CHECK(renderer.ready());
    static const bool trace = std::getenv("GLYPHSMITH_FUZZ_TRACE") != nullptr;  // for triage
    if (trace)
        std::fprintf(fuzzReportStream(), "U+%04X size %u bpp %d: width %d box %d rows %d rowBytes %d\n", code,
                     renderer.size(), image.bpp, image.width, image.boxWidth, image.rows, image.rowBytes);
    checkLayout(renderer, code, image, bitmap);
    if (image.bpp == 1) checkRepacking(image, bitmap, packed);
    return static_cast<int64_t>(image.boxWidth) * image.rows;
}

void renderAll(FontRenderer& renderer, const std::vector<uint32_t>& codes, size_t step, GlyphImage& image,
               std::vector<uint8_t>& bitmap, std::vector<uint8_t>& packed) {
    int64_t pixels = 0;
    for (size_t i = 0; i < codes.size() && pixels < kPixelBudget; i += step)
        pixels += renderOne(renderer, codes[i], image, bitmap, packed);
}

// The finished glyphs the writers take: stored bytes of the stored length,
// no negative advance, and an empty glyph of its own code when rendering failed.
void checkGlyphSource(std::unique_ptr<FontRenderer> renderer, const std::vector<uint32_t>& codes, Advance advance) {
    GlyphSource source;
    source.advance = advance;
    source.fonts.push_back(std::move(renderer));
    FontRenderer& font = *source.fonts.front();
    Glyph glyph;
    int64_t pixels = 0;
    for (size_t i = 0; i < codes.size() && pixels < kPixelBudget; ++i) {
        uint32_t code = codes[i];
        source.render(code, glyph);
        FUZZ_CHECK(glyph.image.code == code);
        FUZZ_CHECK(glyph.image.bpp == font.bpp());
        checkLabel(glyph.image);
        FUZZ_CHECK(glyph.mapped == font.hasGlyph(code));
        FUZZ_CHECK(glyph.font == 0);
        FUZZ_CHECK(glyph.advance >= 0);
        FUZZ_CHECK(glyph.bytes.size() == static_cast<size_t>(glyphBitmapLength(glyph.image)));
        if (!glyph.rendered) {
            FUZZ_CHECK(glyph.image.width == 0 && glyph.image.rows == 0 && glyph.bytes.empty() && glyph.advance == 0);
            continue;
        }
        FUZZ_CHECK(font.ready());
        if (code == 0x20)  // a quarter of the size under the box rule, an empty box under the font's
            FUZZ_CHECK(glyph.image.rows == 0 && glyph.image.boxWidth == glyph.image.width &&
                       glyph.image.width == (advance == Advance::FontAdvance ? 0 : static_cast<int32_t>(font.size() / 4)));
        pixels += static_cast<int64_t>(glyph.image.boxWidth) * glyph.image.rows;
    }
}

std::unique_ptr<FontRenderer> openFuzzedFont(const uint8_t* data, size_t size, bool asBytes, uint32_t pixels,
                                             int32_t bpp) {
    static MemoryFile file;
    if (asBytes)
        return std::make_unique<FontRenderer>(std::vector<uint8_t>(data + kHeaderSize, data + size), "fuzzed.font",
                                              pixels, bpp);
    file.replace(data + kHeaderSize, size - kHeaderSize);
    return std::make_unique<FontRenderer>(file.path, pixels, bpp);
}

// A font that did not open, or not at its size, refuses every letter and leaves the outputs alone.
void checkRefusesLetters(FontRenderer& renderer, GlyphImage& image, std::vector<uint8_t>& bitmap) {
    FUZZ_CHECK(!renderer.failure().empty() && renderer.failure().why.find('\n') == std::string::npos);
    FUZZ_CHECK(!renderer.ready());
    const GlyphImage before = image;
    const std::vector<uint8_t> bitmapBefore = bitmap;
    FUZZ_CHECK(!renderer.renderGlyph(0x41, image, bitmap));
    FUZZ_CHECK(sameImage(image, before) && bitmap == bitmapBefore);
    FontLine line = renderer.line();
    FUZZ_CHECK(line.ascender == 0 && line.descender == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader header{data, size};
    const uint8_t sizeByte = header.byte();
    const uint8_t flags = header.byte();
    std::vector<uint32_t> codes(std::begin(kFixedCodes), std::end(kFixedCodes));
    for (int i = 0; i < 5; ++i) codes.push_back(header.u16());
    if (size < kHeaderSize) return 0;
    const bool asBytes = flags & 0x40;
    std::unique_ptr<FontRenderer> opened =
        openFuzzedFont(data, size, asBytes, 9u + sizeByte % 247u, kDepths[flags & 3]);
    FontRenderer& renderer = *opened;
    GlyphImage image;
    std::vector<uint8_t> bitmap, packed;
    if (renderer.failedStep() == FontStep::OpenFile) {
        checkRefusesLetters(renderer, image, bitmap);
        FUZZ_CHECK(!renderer.hasGlyph(0x41));
        return 0;
    }
    if (!renderer.ready()) {
        checkRefusesLetters(renderer, image, bitmap);  // a bitmap font without a strike of this size
    } else {
        (void)renderer.line();
        renderAll(renderer, codes, 1, image, bitmap, packed);
        if (flags & 8)
            checkGlyphSource(openFuzzedFont(data, size, asBytes, renderer.size(), renderer.bpp()), codes,
                             flags & 0x80 ? Advance::FontAdvance : Advance::BearingPlusWidth);
    }

    if (flags & 4) {
        std::unique_ptr<FontRenderer> second =
            openFuzzedFont(data, size, asBytes, 9u + (sizeByte * 7u + 3u) % 247u, kDepths[(flags >> 4) & 3]);
        FUZZ_CHECK(second->failedStep() != FontStep::OpenFile);  // the same bytes opened before
        if (second->ready()) renderAll(*second, codes, 3, image, bitmap, packed);
        else checkRefusesLetters(*second, image, bitmap);
    }
    return 0;
}
