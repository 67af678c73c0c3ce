#pragma once
#include <cstdio>
#include <string>

#include "writers/font_facts.h"
#include "writers/kern_table.h"
#include "writers/letter_walk.h"

namespace glyphsmith {

// Writes the lv_font_t object block (`block`, the C-array or the binary one)
// with the font's names, size and the line box the walk measured; `level` is
// the binary level, or -1 for the C array. Fallback fonts that gave letters
// are named in a comment line each before it. With kerning, the kerned glyph
// lookup comes first and the object names it.
void writeFontObject(std::FILE* cFile, const std::string& block, const FontFacts& facts, const WalkReport& walk,
                     int level, const KernTable& kerning);

}  // namespace glyphsmith
