#pragma once
#include <cstdint>
#include <vector>

#include "render/kern_pair.h"

struct FT_FaceRec_;

namespace glyphsmith {

// The kerning of a font at the size its face is set to, between the letters
// of `letters` (sorted codes) that the font maps to glyphs of its own: the
// pair adjustments of its GPOS `kern` feature (default script and `latn`),
// or, where GPOS has none, those of its legacy `kern` table, as HarfBuzz
// applies them. Only letters a kerning lookup or table names are shaped.
// Sorted by left, then right letter; pairs that round to 0 pixels are left out.
// Without HarfBuzz there are no pairs and `leftOut` says why; a HarfBuzz that
// is there but cannot be loaded gives `failure`; a HarfBuzz the system has no
// memory to map throws std::bad_alloc.
Kerning fontKerning(FT_FaceRec_* face, const std::vector<uint32_t>& letters);

}  // namespace glyphsmith
