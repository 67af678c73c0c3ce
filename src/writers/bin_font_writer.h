#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "writers/text_template.h"

#include "writers/font_facts.h"
#include "writers/letter_walk.h"

namespace glyphsmith {

// Writes the external font of `letters` (at least one): glyph data into
// `binFile` and the C stub that reads it into `cFile`, at `level`. The report
// says what the walk saw, and why the writer stopped when a value does not fit.
WalkReport writeBinFont(std::FILE* cFile, std::FILE* binFile, BinLevel level, const FontFacts& facts,
                        const std::vector<uint16_t>& letters, const GlyphStream& glyphs, const WalkProgress& progress);

// Level 0: header, offset table and glyph records in the .bin, and a
// descriptor cache of facts.cacheEntries letters in the generated code.
WalkReport writeBinLevel0(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs,
                          const WalkProgress& progress);

// Level 1: bitmaps alone in the .bin; descriptors and codes in the C file.
WalkReport writeBinLevel1(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs,
                          const WalkProgress& progress);

// The .bin as written: its length and CRC-32.
struct BinImage {
    uint32_t bytes;
    uint32_t crc;
};

// The fields of the --read-function data blocks (c_text_blocks.h).
std::vector<TextField> readFunctionFields(const FontFacts& facts, int32_t bufferBytes, const BinImage& image);

}  // namespace glyphsmith
