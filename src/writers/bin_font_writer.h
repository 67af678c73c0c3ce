#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/font_renderer.h"
#include "writers/descriptor_cache.h"
#include "writers/line_box.h"

namespace glyphsmith {

// Writes the external font: glyph data into `binFile` and the C stub that
// reads it into `cFile`, at the level held in `buildFlags`. False, with
// nothing written, when there is no letter. Throws when a value does not fit.
bool writeBinFont(std::string characterText, std::FILE* cFile, std::FILE* binFile,
                  FontRenderer& renderer, const std::string& outFileName, uint16_t buildFlags,
                  int32_t cacheEntries = kDefaultCacheEntries);

// Level 0: header, offset table and glyph records in the .bin, and a
// descriptor cache of `cacheEntries` letters in the generated code. Both
// levels return the line box of the letters written.
LineBox writeBinLevel0(const std::vector<uint16_t>& letters, std::FILE* cFile, std::FILE* binFile,
                       FontRenderer& renderer, int32_t cacheEntries);

// Level 1: bitmaps alone in the .bin; descriptors and codes in the C file.
LineBox writeBinLevel1(const std::vector<uint16_t>& letters, std::FILE* cFile, std::FILE* binFile,
                    FontRenderer& renderer);

}  // namespace glyphsmith
