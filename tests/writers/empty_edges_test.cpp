// A glyph stored without its empty edges: the ink's box, the offsets that
// keep every pixel where LVGL draws it, and the pixels packed at every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "writers/empty_edges.h"

using namespace glyphsmith;

namespace {

// Rows of pixel values, one hexadecimal digit a pixel, packed at `bpp` bits as one stream.
std::vector<uint8_t> packedRows(const std::vector<std::string>& rows, int32_t bpp) {
    std::vector<uint8_t> out;
    // Counts bits over the whole glyph and is not reset at the end of a row, so a row may begin
    // inside the byte where the one before it ended.
    size_t bit = 0;
    for (const std::string& row : rows)
        for (char digit : row) {
            const uint32_t value = static_cast<uint32_t>(std::stoi(std::string(1, digit), nullptr, 16));
            if (bit % 8 == 0) out.push_back(0);
            // The first pixel takes the high bits: at 4 bpp the row 12 gives 1 << 4, then 2 << 0,
            // together 0x12. The depths used here divide 8, so a pixel does not cross a byte; a
            // value must fit in bpp bits or it would run into its neighbour.
            out.back() |= static_cast<uint8_t>(value << (8 - bpp - static_cast<int32_t>(bit % 8)));
            bit += static_cast<size_t>(bpp);
        }
    return out;
}

// Builds a box exactly as wide as its rows, which must have equal lengths because the first one
// gives the width. The advance is a fixed 9, which trimming must carry over unchanged.
GlyphImage imageOf(const std::vector<std::string>& rows, int32_t bpp, int32_t ofsX, int32_t ofsY) {
    GlyphImage image;
    image.code = 'g';
    image.label[0] = 'g';
    image.bpp = bpp;
    image.rows = static_cast<int32_t>(rows.size());
    image.boxWidth = image.width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    image.rowBytes = (image.boxWidth * bpp + 7) / 8;
    image.ofsX = ofsX;
    image.ofsY = ofsY;
    image.fontAdvance = 9;
    return image;
}

struct TrimCase {
    const char* name;
    int32_t bpp;
    std::vector<std::string> rows;  // the glyph as rendered, at offsets 3, -2
    std::vector<std::string> kept;  // its ink box
    // The offsets place the box's left and bottom edges, so columns dropped on the left raise ofsX
    // from 3 and rows dropped at the bottom raise ofsY from -2; dropping a top row or a right
    // column changes neither.
    int32_t ofsX, ofsY;             // the ink box's offsets
};

// Emptiness between inked pixels is kept: in the first case the middle column is blank in both
// rows, yet nothing is dropped.
const TrimCase kCases[] = {
    {"nothing to drop", 4, {"f00", "00f"}, {"f00", "00f"}, 3, -2},
    {"the 4 bpp column raising the row to whole bytes", 4, {"120", "340"}, {"12", "34"}, 3, -2},
    {"an empty left column", 4, {"0a", "0b"}, {"a", "b"}, 4, -2},
    {"an empty bottom row", 4, {"ab", "00"}, {"ab"}, 3, -1},
    {"an empty top row", 4, {"00", "ab"}, {"ab"}, 3, -2},
    {"empty rows and columns all round", 2, {"0000", "0120", "0030", "0000"}, {"12", "03"}, 4, -1},
    {"one pixel", 8, {"000", "0f0", "000"}, {"f"}, 4, -1},
    {"one pixel at 1 bpp", 1, {"000", "001", "000"}, {"1"}, 5, -1},
    {"rows that end inside a byte at 4 bpp", 4, {"0000", "0123", "0450", "0607", "0000"}, {"123", "450", "607"}, 4, -1},
    {"rows that end inside a byte at 2 bpp", 2, {"000000", "012300", "000100"}, {"123", "001"}, 4, -2},
    {"one bit stream across rows at 1 bpp", 1, {"0000000000", "0111111111", "0100000001"}, {"111111111", "100000001"}, 4, -2},
    {"8 bpp keeps whole bytes", 8, {"00", "0c", "00"}, {"c"}, 4, -1},
};

TEST(EmptyEdges, TheInkBoxItsOffsetsAndItsPixels) {
    for (const TrimCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const GlyphImage image = imageOf(c.rows, c.bpp, 3, -2);
        GlyphImage trimmed;
        std::vector<uint8_t> bits;
        dropEmptyEdges(image, packedRows(c.rows, c.bpp), trimmed, bits);
        const GlyphImage expected = imageOf(c.kept, c.bpp, c.ofsX, c.ofsY);
        EXPECT_EQ(trimmed.boxWidth, expected.boxWidth);
        EXPECT_EQ(trimmed.width, expected.boxWidth) << "no column is raised again";
        EXPECT_EQ(trimmed.rows, expected.rows);
        EXPECT_EQ(trimmed.rowBytes, expected.rowBytes);
        EXPECT_EQ(trimmed.ofsX, c.ofsX);
        EXPECT_EQ(trimmed.ofsY, c.ofsY);
        EXPECT_EQ(bits, packedRows(c.kept, c.bpp));
        // Ties the byte count to the trimmed box as one bit stream: 3 x 3 pixels at 4 bpp are 36
        // bits in 5 bytes, where 3 rows of rowBytes 2 would be 6.
        EXPECT_EQ(static_cast<int32_t>(bits.size()), glyphBitmapLength(trimmed));
        EXPECT_EQ(trimmed.code, image.code);
        EXPECT_EQ(trimmed.bpp, image.bpp);
        EXPECT_EQ(trimmed.fontAdvance, image.fontAdvance);
    }
}

TEST(EmptyEdges, AGlyphWithoutInkBecomesAnEmptyBox) {
    const struct {
        const char* name;
        int32_t bpp;
        std::vector<std::string> rows;
    } cases[] = {
        {"zero pixels", 4, {"0000", "0000"}},
        {"zero pixels at 1 bpp", 1, {"000", "000", "000"}},
        {"a space: a width but no rows", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphImage image = imageOf(c.rows, c.bpp, 2, -3);
        // imageOf takes the width from the first row, so a space with no rows gets its width here.
        if (c.rows.empty()) image.boxWidth = image.width = 6;
        GlyphImage trimmed;
        std::vector<uint8_t> bits = {0xEE};
        dropEmptyEdges(image, packedRows(c.rows, c.bpp), trimmed, bits);
        EXPECT_EQ(trimmed.boxWidth, 0);
        EXPECT_EQ(trimmed.width, 0);
        EXPECT_EQ(trimmed.rows, 0);
        EXPECT_EQ(trimmed.ofsX, 0);
        EXPECT_EQ(trimmed.ofsY, 0);
        EXPECT_TRUE(bits.empty());
        EXPECT_EQ(glyphBitmapLength(trimmed), 0);
    }
}

// Two rows of two 4-bit pixels need 2 bytes. With a single one the second row cannot be read, so
// box, offsets and bytes come back as they went in, though the top row and the left column are
// blank.
TEST(EmptyEdges, BytesThatAreNotTheBoxsBitmapAreKept) {
    const GlyphImage image = imageOf({"00", "0a"}, 4, 1, 1);
    GlyphImage trimmed;
    std::vector<uint8_t> bits;
    dropEmptyEdges(image, {0x00}, trimmed, bits);  // one byte of two
    EXPECT_EQ(trimmed.boxWidth, 2);
    EXPECT_EQ(trimmed.rows, 2);
    EXPECT_EQ(trimmed.ofsX, 1);
    EXPECT_EQ(bits, std::vector<uint8_t>{0x00});
}

// Every pixel with ink where LVGL draws it: x from the pen, y up from the base line.
std::map<std::pair<int32_t, int32_t>, uint32_t> drawnPixels(const GlyphImage& image, const std::vector<uint8_t>& bits) {
    std::map<std::pair<int32_t, int32_t>, uint32_t> drawn;
    for (int32_t y = 0; y < image.rows; ++y)
        for (int32_t x = 0; x < image.boxWidth; ++x) {
            const size_t bit = (static_cast<size_t>(y) * static_cast<size_t>(image.boxWidth) + static_cast<size_t>(x)) *
                               static_cast<size_t>(image.bpp);
            const uint32_t value = (bits[bit / 8] >> (8 - image.bpp - static_cast<int32_t>(bit % 8))) & ((1u << image.bpp) - 1u);
            // Row 0 is the top, so y falls as rows go down, and the last row lies at ofsY. The
            // rows ab, 00 at -2 draw ab at -2 + 2 - 1 = -1, and so does ab alone at -1. Blank
            // pixels are left out, otherwise the dropped margins would show up as differences.
            if (value != 0) drawn[{image.ofsX + x, image.ofsY + image.rows - 1 - y}] = value;
        }
    return drawn;
}

// Random glyphs with random empty margins at every depth, small ones and
// rows wider than 32 bits at every depth: the same pixels drawn at the same
// places, in a box no larger than the ink's.
TEST(EmptyEdges, EveryInkedPixelStaysWhereItIsDrawn) {
    std::mt19937 random(33);
    for (int32_t bpp : {1, 2, 4, 8}) {
        // Pairs of the largest ink width and the bound of the side margins: the second gives
        // widths from 1 to 80 with 0 to 39 blank columns on either side.
        for (const auto& [widest, margin] : {std::pair{12u, 4u}, std::pair{80u, 40u}}) {
            for (int trial = 0; trial < 200; ++trial) {
                const int32_t width = 1 + static_cast<int32_t>(random() % widest), rows = 1 + static_cast<int32_t>(random() % 12);
                const int32_t left = static_cast<int32_t>(random() % margin), right = static_cast<int32_t>(random() % margin);
                const int32_t top = static_cast<int32_t>(random() % 4), bottom = static_cast<int32_t>(random() % 4);
                std::vector<std::string> grid(static_cast<size_t>(rows + top + bottom), std::string(static_cast<size_t>(width + left + right), '0'));
                // Ink runs from 1 to top_value, so 1 to 3 at 2 bpp, but 8 bpp stops at 15 because
                // the grid holds one hexadecimal digit a pixel. About one pixel in three is inked,
                // so the outer rows of the ink area can be blank too, and a glyph may have no ink.
                const uint32_t top_value = (1u << bpp) - 1u;
                for (int32_t y = 0; y < rows; ++y)
                    for (int32_t x = 0; x < width; ++x)
                        if (random() % 3 == 0) grid[size_t(top + y)][size_t(left + x)] = "0123456789abcdef"[1 + random() % std::min(top_value, 15u)];
                const GlyphImage image = imageOf(grid, bpp, static_cast<int32_t>(random() % 9) - 4, static_cast<int32_t>(random() % 9) - 4);
                const std::vector<uint8_t> before = packedRows(grid, bpp);
                GlyphImage trimmed;
                std::vector<uint8_t> after;
                dropEmptyEdges(image, before, trimmed, after);
                SCOPED_TRACE(std::to_string(bpp) + " bpp, up to " + std::to_string(widest) + " pixels, trial " +
                             std::to_string(trial));
                const auto drawn = drawnPixels(image, before);
                ASSERT_EQ(drawnPixels(trimmed, after), drawn);
                // Not an equality, because blank outer rows or columns inside the width x rows
                // area are trimmed as well.
                EXPECT_LE(trimmed.boxWidth, width);
                EXPECT_LE(trimmed.rows, rows);
                if (drawn.empty()) continue;
                // the box touches the ink on every side
                int32_t lowX = trimmed.ofsX + trimmed.boxWidth, highX = trimmed.ofsX - 1;
                // Low starts past the far edge and high before the near one, so the first pixel
                // inside the box replaces both.
                int32_t lowY = trimmed.ofsY + trimmed.rows, highY = trimmed.ofsY - 1;
                for (const auto& [at, value] : drawn) {
                    lowX = std::min(lowX, at.first), highX = std::max(highX, at.first);
                    lowY = std::min(lowY, at.second), highY = std::max(highY, at.second);
                }
                EXPECT_EQ(std::make_tuple(lowX, highX, lowY, highY),
                          std::make_tuple(trimmed.ofsX, trimmed.ofsX + trimmed.boxWidth - 1, trimmed.ofsY,
                                          trimmed.ofsY + trimmed.rows - 1));
            }
        }
    }
}

}  // namespace
