#pragma once
#include <string>

#include "writers/c_text.h"
#include "writers/font_model.h"

namespace glyphsmith {

// Writes the lv_font_t object block (`block`, the C-array or the binary one)
// with the font's names, size and line box; `level` is the binary level, or
// -1 for the C array. Fallback fonts that gave letters are named in a comment
// line each before it. With kerning, the kerned glyph lookup comes first and
// the object names it.
void putFontObject(CText& out, const std::string& block, const FontModel& model, int level);

}  // namespace glyphsmith
