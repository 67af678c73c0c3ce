#pragma once
#include <cstdio>

#include "writers/bin_stub.h"
#include "writers/font_facts.h"

namespace glyphsmith {

// Writes NAME.h (--header) into `file`: an include guard, LVGL's header,
// LV_FONT_DECLARE of the font object and, for -b (`bin` given), the .bin's
// size and CRC-32 as NAME_BIN_SIZE and NAME_BIN_CRC32 and, with
// --read-function, the prototype of NAME_bin_matches.
void writeFontHeader(std::FILE* file, const FontFacts& facts, const BinImage* bin);

}  // namespace glyphsmith
