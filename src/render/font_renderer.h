#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "render/glyph.h"
#include "render/font_marks.h"
#include "render/glyph_image.h"
#include "render/kern_pair.h"
#include "render/pixel_rows.h"

namespace glyphsmith {

struct FreeTypeHandles;  // the font engine's objects; only render/ knows them

// The font's own line at the renderer's size, in whole pixels.
struct FontLine {
    int32_t ascender = 0;   // above the baseline
    int32_t descender = 0;  // below it, as a positive figure
};

// Which face of a font file is drawn, and how its outlines are loaded.
struct FaceLoad {
    std::optional<uint64_t> face;  // a collection's face (FONT#N); none: face 0, named as the file alone
    Hinting hinting = Hinting::Font;
};

// How far opening a font got: the step named failed, every one before it
// succeeded; failure() says why (empty for a file that is not there).
enum class FontStep {
    Ready,     // opened at its size: ready to render
    FindFile,  // there is no file of that name
    OpenFile,  // the file cannot be read, or is no font FreeType opens
    TakeFace,  // the file opened but has no face of the index asked for
    SetSize,   // the face cannot be drawn at the size (a bitmap font names its sizes)
};

// Owns the font engine and one face of one font and rasterises one letter at a
// time at `size` pixels and `bpp` bits per pixel. A font file is mapped once
// and its twins share the mapping; one cut short by someone else during the
// run reads as zeros past its new end, and fontCutShort() tells it.
struct FontRenderer {
    FontRenderer(const std::string& fontPath, uint32_t size, int32_t bpp, FaceLoad load = {});
    // Opens a font held in memory; `fontName` names it in the generated files.
    FontRenderer(std::vector<uint8_t> fontBytes, const std::string& fontName, uint32_t size, int32_t bpp,
                 FaceLoad load = {});
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    FontStep failedStep() const { return failedStep_; }
    bool ready() const { return failedStep_ == FontStep::Ready; }
    // Why the font did not open or cannot be drawn at the size (naming the
    // sizes a bitmap font has, or the faces a file has), one line; empty when ready.
    const Failure& failure() const { return failure_; }
    // The mapped font file became shorter during the run: what was drawn from it cannot be trusted.
    bool fontCutShort() const;
    const std::string& fontName() const { return fontName_; }
    // How many faces the opened file holds (more than 1 for a collection), and
    // the opened face's family and style, "Noto Sans CJK JP Regular".
    int64_t faceCount() const;
    std::string faceTitle() const;
    uint32_t size() const { return size_; }
    int32_t bpp() const { return bpp_; }
    // A font of colour bitmap strikes: its glyphs are colour glyphs scaled to
    // the size (kColourBpp, whatever bpp() is).
    bool colour() const { return colourScale_ > 0; }

    // Renders `code` into `image` and `bitmap` (rowBytes x rows bytes; the
    // vector's storage is reused). On failure both are left as they were.
    bool renderGlyph(uint32_t code, GlyphImage& image, std::vector<uint8_t>& bitmap);

    // Whether the font maps `code` to a glyph of its own (not the missing-glyph shape).
    bool hasGlyph(uint32_t code) const;

    FontLine line() const;

    // The cap and x heights from the OS/2 table, or where it has none the ink
    // tops of H and x as this renderer draws them; the underline from the
    // post table (a font without one keeps the defaults).
    FontMarks marks();

    // The font's kerning between those of `letters` (sorted) it maps; see font_kerning.h.
    Kerning kerning(const std::vector<uint32_t>& letters) const;

    // A renderer of the same font bytes at the same size and depth with a
    // font engine and face of its own, for use on another thread; check ready().
    std::unique_ptr<FontRenderer> twin() const;

  private:
    struct TwinTag {};
    FontRenderer(const FontRenderer& original, TwinTag);
    void openFace(const std::string& shownName);
    int openFaceAt(long index);  // an FT_Error
    void applySize();
    std::optional<int32_t> inkTop(uint32_t code);
    bool renderColourGlyph(uint32_t code, const PixelSource& source, GlyphImage& image,
                           std::vector<uint8_t>& bitmap);

    std::string fontName_;
    Failure failure_;
    uint32_t size_;
    int32_t bpp_;
    double colourScale_ = 0;  // the run's size over the colour strike's; 0 for other fonts
    FaceLoad load_;
    FontStep failedStep_ = FontStep::OpenFile;
    std::unique_ptr<FreeTypeHandles> ft;
};

}  // namespace glyphsmith
