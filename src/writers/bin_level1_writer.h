#pragma once
#include "writers/font_form.h"

namespace glyphsmith {

// -b level 1: bitmaps alone in the .bin; descriptors and codes in the C stub.
const FontForm& binLevel1Form();

}  // namespace glyphsmith
