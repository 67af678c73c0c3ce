#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writers/c_text.h"
#include "writers/font_facts.h"
#include "writers/font_model.h"
#include "writers/text_template.h"

namespace glyphsmith {

// What both -b levels share: the C stub's opening, and its close (the kern
// table, the kerned lookup and the font object).
Failure binFontRefusal(const FontFacts& facts, const std::vector<uint32_t>& letters);
BitmapLayout binBitmapLayout(const FontFacts& facts);
GlyphFit binGlyphFit(const FontFacts& facts);
void putBinStubOpen(CText& out);
void putBinStubClose(CText& out, const FontModel& model, BinLevel level);

// The .bin as written: its length and CRC-32.
struct BinImage {
    uint32_t bytes;
    uint32_t crc;
};

// The fields of the --read-function data blocks (c_text_blocks.h).
std::vector<TextField> readFunctionFields(const FontFacts& facts, int32_t bufferBytes, const BinImage& image);

}  // namespace glyphsmith
