#include "render/gray_pack.h"

#include <cstddef>

int32_t packGrayRows(const uint8_t* gray, int32_t width, int32_t rows, int32_t bpp,
                     std::vector<uint8_t>& packed) {
    int32_t perByte = 8 / bpp;
    int32_t rowBytes = (width + perByte - 1) / perByte;
    packed.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows), 0);
    uint8_t* out = packed.data();
    for (int32_t row = 0; row < rows; ++row, out += rowBytes) {
        for (int32_t x = 0; x < width; ++x) {
            auto value = static_cast<uint8_t>(*gray++ >> (8 - bpp));
            int32_t shift = 8 - bpp * (x % perByte + 1);
            out[x / perByte] |= static_cast<uint8_t>(value << shift);
        }
    }
    return rowBytes;
}
