#pragma once
#include <cstdint>
#include <vector>

#include "render/glyph_image.h"

namespace glyphsmith {

// A row of `rowBytes` bytes padded to the next multiple of `rowStride`.
int32_t paddedRowBytes(int32_t rowBytes, int32_t rowStride);

// The glyph's rows (whole bytes each, as at 8 bpp) into `out`, each followed
// by zero bytes up to paddedRowBytes.
void padRows(const std::vector<uint8_t>& bytes, const GlyphImage& image, int32_t rowStride, std::vector<uint8_t>& out);

// The zero bytes that take `offset` to the next multiple of `align`.
int64_t paddingTo(int64_t offset, int32_t align);

}  // namespace glyphsmith
