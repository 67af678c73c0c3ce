#pragma once
#include <cstdint>
#include <vector>

#include "render/pixel_rows.h"

namespace glyphsmith {

// A colour glyph's pixels and where they sit: `left` pixels right of the pen,
// the top row `top` pixels above the base line.
struct ColourBitmap {
    int32_t width = 0;
    int32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<uint8_t> bgra;  // blue, green, red, alpha a pixel, rows from the top; straight (not premultiplied) colour
};

// Scales a premultiplied BGRA bitmap (a colour strike's glyph, its left edge
// `left` pixels right of the pen and its top row `top` pixels above the base
// line) by `scale`, and writes it to `out` in straight colour (a transparent pixel 0, 0, 0, 0).
//
// The filter is area averaging on premultiplied colour: every target pixel
// is the mean of the source area it covers, each source pixel weighted by the
// part of it inside, and a pixel the source covers only in part is that much
// more transparent. The target grid is the run's pixel grid with the pen and
// the base line on pixel edges, so the glyph keeps its place to a fraction of
// a pixel: its box is every pixel the scaled source touches. Averaging
// premultiplied values keeps transparent pixels' colour out of the edges.
// Scaling up (scale above 1) spreads each source pixel over the target pixels
// it covers, blending only across the source pixels' borders.
void scaleColourBitmap(const PixelSource& source, int32_t left, int32_t top, double scale, ColourBitmap& out);

}  // namespace glyphsmith
