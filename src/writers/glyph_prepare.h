#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/glyph.h"
#include "writers/font_facts.h"

namespace glyphsmith {

// What a form's writer makes of a finished glyph before it records it. It
// travels beside the glyph, and like the glyph one record is reused for
// every letter.
struct Prepared {
    std::string text;             // the glyph's C text in the glyph_bitmap[] initialiser (C-array form)
    std::vector<uint8_t> packed;  // with --compress: the bitmap as stored, compressed or (when that does not shrink it) raw
    bool done = false;            // the preparation has run on this glyph
};

// A writer's work on one finished glyph that needs nothing but the glyph, so
// it may run on a worker thread ahead of the writer.
using GlyphPrepare = std::function<void(const Glyph& glyph, Prepared& prepared)>;

// The per-glyph work a form's writer does before it records a glyph (its C
// text, its compressed bytes), which a parallel glyph stream may run on its
// workers; empty when the form needs none. It marks what it prepared done.
// `rowStride` pads the C array's rows (--stride; 1 leaves them as they are).
GlyphPrepare glyphPrepareFor(OutputForm form, bool compress, int32_t rowStride = 1);

}  // namespace glyphsmith
