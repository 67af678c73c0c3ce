#pragma once
#include <cstdint>
#include <vector>

#include "render/glyph_image.h"

namespace glyphsmith {

// Turns FreeType's padded monochrome rows into one continuous bit stream of
// (rows x boxWidth + 7) / 8 bytes, written into `packed` (storage reused).
// Returns that length.
int32_t packMonoBits(const std::vector<uint8_t>& bitmap, const GlyphImage& image,
                     std::vector<uint8_t>& packed);

}  // namespace glyphsmith
