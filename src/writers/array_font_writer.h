#pragma once
#include "writers/font_form.h"

namespace glyphsmith {

// The self-contained C-array font: one C source holding the bitmaps, the
// descriptors, the code map, the kerning and LVGL's font object.
const FontForm& arrayForm();

}  // namespace glyphsmith
