#pragma once
#include "writers/font_form.h"

namespace glyphsmith {

// -b level 0: header, offset table and glyph records in the .bin, and a
// descriptor cache of facts.cacheEntries letters in the C stub.
const FontForm& binLevel0Form();

}  // namespace glyphsmith
