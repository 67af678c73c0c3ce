#pragma once
#include <cstdint>
#include <vector>

namespace glyphsmith {

// Packs gray rows (one byte 0..255 per pixel, rows of `width` bytes one after
// the other) at 2 or 4 bits per pixel into `packed`: each row becomes
// ceil(width / (8 / bpp)) bytes, a pixel keeps its top `bpp` bits, the leftmost
// pixel sits in the top bits of a byte and the padding places at the right are 0.
// Returns the bytes per packed row.
int32_t packGrayRows(const uint8_t* gray, int32_t width, int32_t rows, int32_t bpp,
                     std::vector<uint8_t>& packed);

}  // namespace glyphsmith
