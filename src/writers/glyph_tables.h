#pragma once
#include <string>
#include <vector>

#include "writers/c_text.h"
#include "writers/font_model.h"

namespace glyphsmith {

// Writes glyph_dsc[] (opened by `glyphDscOpen`, the C array's or level 1's)
// and unicode_list[] with its closing 0 row, one row a glyph of the model,
// each glyph's bitmap_index its stored bitmap's start.
void putGlyphTables(CText& out, const std::string& glyphDscOpen, const std::vector<ModelGlyph>& glyphs);

}  // namespace glyphsmith
