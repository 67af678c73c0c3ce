// Repacking padded monochrome rows into one continuous bit stream.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/mono_pack.h"

using namespace glyphsmith;

namespace {

// Builds the description of a bitmap without its pixels. rowBytes is given separately because a
// row in memory may be longer than its pixels need, and the packer must step by it while reading
// only boxWidth bits.
GlyphImage monoImage(int32_t boxWidth, int32_t rows, int32_t rowBytes) {
    GlyphImage image;
    image.width = boxWidth;
    image.boxWidth = boxWidth;
    image.rows = rows;
    image.rowBytes = rowBytes;
    image.bpp = 1;
    return image;
}

}  // namespace

// The first case shows the joining: the rows 101, 010 and 111 become 101010111, which is 0xAB and
// then a single 1 filled up with zeros to 0x80.
TEST(MonoPack, JoinsRowsWithoutGaps) {
    struct Case {
        std::string name;
        int32_t boxWidth, rows, rowBytes;
        std::vector<uint8_t> rowsIn, packed;
    } cases[] = {
        {"3 x 3 101 010 111", 3, 3, 2, {0xA0, 0x00, 0x40, 0x00, 0xE0, 0x00}, {0xAB, 0x80}},
        {"no rows", 5, 0, 2, {}, {}},
        {"no width", 0, 3, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {"16 wide drops the row's last two bytes", 16, 2, 4, {0xAA, 0x55, 0xFF, 0xFF, 0x0F, 0xF0, 0xFF, 0xFF}, {0xAA, 0x55, 0x0F, 0xF0}},
        {"9 wide takes one bit of the second byte", 9, 2, 2, {0xFF, 0xFF, 0x80, 0x7F}, {0xFF, 0xC0, 0x00}},
        {"whole bytes need no fill", 4, 2, 1, {0xFF, 0x9F}, {0xF9}},
        {"fill bits are 0", 5, 1, 1, {0xFF}, {0xF8}},
    };
    for (const Case& c : cases) {
        GlyphImage image = monoImage(c.boxWidth, c.rows, c.rowBytes);
        // Five stale bytes, more than any case expects back, so a result that was appended to or
        // not shortened fails.
        std::vector<uint8_t> packed = {42, 42, 42, 42, 42};
        int32_t length = packMonoBits(c.rowsIn, image, packed);
        EXPECT_EQ(packed, c.packed) << c.name;
        EXPECT_EQ(length, static_cast<int32_t>(c.packed.size())) << c.name;
        EXPECT_EQ(length, glyphBitmapLength(image)) << c.name;
    }
}

// Every pixel p lands at bit 7 - p % 8 of byte p / 8, whatever the row padding.
TEST(MonoPack, MatchesThePerPixelRuleOnRandomBitmaps) {
    // A fixed seed repeats the same bitmaps on every run, so a failing trial can be run again.
    std::mt19937 random(20240611);
    // Shared by all trials, so a small bitmap often follows a larger one and must not keep its
    // bytes.
    std::vector<uint8_t> packed;
    for (int trial = 0; trial < 500; ++trial) {
        int32_t boxWidth = 1 + static_cast<int32_t>(random() % 40);
        int32_t rows = 1 + static_cast<int32_t>(random() % 20);
        // From 0 to 3 spare bytes per row: 9 pixels need 2 bytes and get 2 to 5.
        int32_t rowBytes = (boxWidth + 7) / 8 + static_cast<int32_t>(random() % 4);
        std::vector<uint8_t> bitmap(static_cast<size_t>(rowBytes) * rows);
        // The padding is random too, so a padding bit that slips into the stream shows up as a
        // wrong bit.
        for (uint8_t& byte : bitmap) byte = static_cast<uint8_t>(random());
        GlyphImage image = monoImage(boxWidth, rows, rowBytes);

        std::vector<uint8_t> expected(static_cast<size_t>((rows * boxWidth + 7) / 8), 0);
        for (int32_t p = 0; p < rows * boxWidth; ++p) {
            // With a width of 9, pixel 10 is x = 1 of row 1: it is read from bit 6 of that row's
            // first byte and expected at bit 5 of byte 1.
            int32_t row = p / boxWidth, x = p % boxWidth;
            if ((bitmap[row * rowBytes + x / 8] >> (7 - x % 8)) & 1) expected[p / 8] |= 0x80 >> (p % 8);
        }
        int32_t length = packMonoBits(bitmap, image, packed);
        ASSERT_EQ(packed, expected) << "width " << boxWidth << " rows " << rows << " rowBytes " << rowBytes;
        ASSERT_EQ(length, static_cast<int32_t>(expected.size()));
    }
}
