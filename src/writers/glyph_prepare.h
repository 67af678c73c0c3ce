#pragma once

#include "render/glyph.h"
#include "writers/font_facts.h"

namespace glyphsmith {

// The per-glyph work a form's writer does before it records a glyph (its C
// text, its compressed bytes), which a parallel glyph stream may run on its
// workers; empty when the form needs none.
GlyphPrepare glyphPrepareFor(OutputForm form, bool compress);

}  // namespace glyphsmith
