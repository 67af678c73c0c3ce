#pragma once
#include <cstdint>

namespace glyphsmith {

// The depth of a colour glyph: blue, green, red and alpha bytes a pixel, straight colour.
constexpr int32_t kColourBpp = 32;

// One rendered letter's layout. The same record is reused for every letter.
struct GlyphImage {
    uint32_t code = 0;
    char label[5] = {0, 0, 0, 0, 0};  // the letter in UTF-8 plus a zero byte
    int32_t width = 0;     // pixel width of the bitmap
    int32_t boxWidth = 0;  // width as stored: as rendered raised to whole bytes at 2 and 4 bpp
    int32_t rows = 0;
    int32_t bpp = 0;       // 1, 2, 4 or 8: coverage; kColourBpp: a colour glyph
    int32_t rowBytes = 0;
    int32_t ofsX = 0;         // whole pixels, truncated toward zero
    int32_t ofsY = 0;
    int32_t fontAdvance = 0;  // the font's own hinted advance, rounded to whole pixels
};

inline bool isColourGlyph(const GlyphImage& image) { return image.bpp == kColourBpp; }

// Bytes of a glyph's bitmap: one continuous bit stream of rows x boxWidth
// pixels. As the renderer hands it out at 2, 4 and 8 bpp and of colour glyphs
// that is whole rows, as boxWidth is raised to whole bytes.
inline int32_t glyphBitmapLength(const GlyphImage& image) {
    return static_cast<int32_t>((static_cast<int64_t>(image.rows) * image.boxWidth * image.bpp + 7) / 8);
}

}  // namespace glyphsmith
