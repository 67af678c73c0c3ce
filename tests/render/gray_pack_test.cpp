/*
 * Checks packGrayRows at 2 and 4 bits per pixel on seeded random gray values: its bytes must equal
 * those of the slow formula in packedByFormula, and the row size it returns must be the width
 * rounded up to whole bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/gray_pack.h"

using namespace glyphsmith;

namespace {

// Each pixel's top bits at its place, counted from the top bits of its byte.
std::vector<uint8_t> packedByFormula(const std::vector<uint8_t>& gray, int32_t width, int32_t rows, int32_t bpp) {
    int32_t perByte = 8 / bpp;
    // Rounded up, so each row starts on a new byte: 5 pixels at 2 bpp take (5 + 3) / 4 = 2 bytes.
    int32_t rowBytes = (width + perByte - 1) / perByte;
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes * rows), 0);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t x = 0; x < width; ++x) {
            int value = gray[r * width + x] >> (8 - bpp);
            // The first pixel goes highest: at 4 bpp x = 0 shifts by 4 and x = 1 by 0. The OR
            // needs the bytes zeroed above.
            out[r * rowBytes + x / perByte] |= static_cast<uint8_t>(value << (8 - bpp * (x % perByte + 1)));
        }
    return out;
}

TEST(GrayPack, EveryWidthAndDepthMatchesThePerPixelRule) {
    std::mt19937 generator(7);
    for (int32_t bpp : {2, 4}) {
        for (int32_t width = 0; width <= 11; ++width) {
            for (int32_t rows : {0, 1, 3}) {
                std::vector<uint8_t> gray(static_cast<size_t>(width * rows));
                for (uint8_t& g : gray) g = static_cast<uint8_t>(generator());
                std::vector<uint8_t> packed{0xEE};  // stale content must not survive
                int32_t rowBytes = packGrayRows(gray.data(), width, rows, bpp, packed);
                EXPECT_EQ(rowBytes, (width + 8 / bpp - 1) / (8 / bpp));
                EXPECT_EQ(packed, packedByFormula(gray, width, rows, bpp)) << bpp << " bpp, width " << width;
            }
        }
    }
}

}  // namespace
