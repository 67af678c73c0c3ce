/*
 * Cuts gray pixels down to their top bits by masking and shifting, without rounding. packGrayRows
 * sizes and zeroes the output, then steps through both buffers a row at a time, leaving each row
 * to the packer for its depth.
 */
#include "render/gray_pack.h"

#include <cstddef>

namespace glyphsmith {

namespace {

// Packs one row of `width` gray bytes into `out`, the leftmost pixel in the
// top bits; places past `width` stay 0.
void packRow4(const uint8_t* gray, int32_t width, uint8_t* out) {
    int32_t x = 0;
    for (; x + 1 < width; x += 2) *out++ = static_cast<uint8_t>((gray[x] & 0xF0) | (gray[x + 1] >> 4));
    if (x < width) *out = static_cast<uint8_t>(gray[x] & 0xF0);
}

void packRow2(const uint8_t* gray, int32_t width, uint8_t* out) {
    int32_t x = 0;
    for (; x + 3 < width; x += 4)
        *out++ = static_cast<uint8_t>((gray[x] & 0xC0) | ((gray[x + 1] >> 2) & 0x30) | ((gray[x + 2] >> 4) & 0x0C) |
                                      (gray[x + 3] >> 6));
    // One to three pixels may be left over: width 5 leaves one, whose top two bits land in bits 7
    // and 6.
    uint8_t last = 0;
    for (int shift = 6; x < width; ++x, shift -= 2) last |= static_cast<uint8_t>((gray[x] >> 6) << shift);
    if (width % 4 != 0) *out = last;
}

}  // namespace

int32_t packGrayRows(const uint8_t* gray, int32_t width, int32_t rows, int32_t bpp,
                     std::vector<uint8_t>& packed) {
    int32_t perByte = 8 / bpp;
    // Rounded up: 5 pixels at 2 bpp, four to a byte, take 2 bytes.
    int32_t rowBytes = (width + perByte - 1) / perByte;
    packed.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows), 0);
    uint8_t* out = packed.data();
    for (int32_t row = 0; row < rows; ++row, out += rowBytes, gray += width) {
        if (bpp == 4) packRow4(gray, width, out);
        else packRow2(gray, width, out);
    }
    return rowBytes;
}

}  // namespace glyphsmith
