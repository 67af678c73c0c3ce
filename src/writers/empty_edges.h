#pragma once
#include <cstdint>
#include <vector>

#include "render/glyph_image.h"

namespace glyphsmith {

// Where the ink of a bitmap lies within its box: the smallest box holding
// every pixel that is not 0. `width` and `rows` 0: no pixel has ink.
struct InkBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
};

// The ink box of a bitmap of `boxWidth` x `rows` pixels of `bpp` bits, one
// bit stream from the most significant bit on (a glyph's bytes at any depth).
InkBox inkBoxOf(const uint8_t* bits, int32_t boxWidth, int32_t rows, int32_t bpp);

// A coverage glyph with its empty edge rows and columns dropped: `trimmed`
// is `image` with the ink box as its box (width and boxWidth alike, rowBytes
// as that many pixels take) and its offsets moved by the rows and columns
// dropped below and on the left, so LVGL draws the same pixels at the same
// place; `out` gets the ink box's pixels as one bit stream, its rows not
// padded to whole bytes. A bitmap without ink becomes a 0 x 0 box at offset
// 0, 0 with no bytes.
void dropEmptyEdges(const GlyphImage& image, const std::vector<uint8_t>& bits, GlyphImage& trimmed,
                    std::vector<uint8_t>& out);

}  // namespace glyphsmith
