#pragma once
#include <cstdint>
#include <vector>

#include "base/failure.h"
#include "render/glyph_image.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// Reads a glyph's bitmap back from the `length` bytes a font stores for it
// in `layout`: undoes the row padding, the generated decoder's compression
// or LVGL's RLE, into the bitmap of `image`'s box (one bit stream; whole rows
// at 2, 4 and 8 bpp unless trimmed) in `rows`. A stream that ends early or runs past the box
// is a failure that says so.
Failure readStoredBitmap(const BitmapLayout& layout, const GlyphImage& image, const uint8_t* stored, int32_t length,
                         std::vector<uint8_t>& rows);

}  // namespace glyphsmith
