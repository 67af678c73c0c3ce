#pragma once
#include <cstdint>

#include "writers/label_layout.h"
#include "writers/picture.h"

namespace glyphsmith {

// Draws a glyph's stored pixels with its pen at (penX, lineTop) as LVGL
// places it in the line box, mixed in `ink` over the picture, pixels outside
// `clip` (x1, y1, x2, y2 inclusive) left alone.
struct ClipArea {
    int32_t x1, y1, x2, y2;
};
void drawGlyph(Picture& picture, const PreviewFont& font, const PreviewGlyph& glyph, int32_t penX, int32_t lineTop,
               Rgb ink, const ClipArea& clip);

// LVGL 9's box for a letter the font lacks: a one-pixel frame as wide as its
// advance and as high as the line.
void drawPlaceholder(Picture& picture, const PreviewFont& font, int32_t penX, int32_t lineTop, Rgb ink,
                     const ClipArea& clip);

// The label black on white at 1:1, exactly its size (at least one pixel).
Picture drawLabel(const PreviewFont& font, const LabelLayout& layout);

// The label magnified `scale` times; from 4 up with a faint pixel grid, each
// line's box framed and its base line marked.
Picture magnifyLabel(const Picture& label, const PreviewFont& font, const LabelLayout& layout, int32_t scale);

// From this scale up the grid, the line boxes and the base lines are drawn.
constexpr int32_t kMarkedScale = 4;

}  // namespace glyphsmith
