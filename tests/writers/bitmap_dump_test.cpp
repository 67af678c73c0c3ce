/*
 * Checks the text that appendGlyphBitmapText writes for one glyph: a comment with the label, the
 * bytes as hex literals and, at 2, 4 and 8 bpp, a preview with one character per stored pixel.
 * Most checks are rows of one table, each pairing a GlyphImage and its bytes with the full
 * expected text, so spaces, tabs and blank lines count too. A separate test covers appending to a
 * string that already holds text.
 */
#include "writers/bitmap_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace glyphsmith;

namespace {

GlyphImage glyph(const char* label, int32_t bpp, int32_t width, int32_t rows, int32_t rowBytes) {
    GlyphImage image;
    std::strncpy(image.label, label, sizeof image.label - 1);
    image.bpp = bpp;
    image.width = width;
    image.rows = rows;
    image.rowBytes = rowBytes;
    // At 2 and 4 bpp a row is padded to whole bytes and the box takes in the padding: 3 pixels at
    // 4 bpp in 2 bytes give 2 * 8 / 4 = 4. At 1 and 8 bpp it is the plain width.
    image.boxWidth = bpp == 1 || bpp == 8 ? width : rowBytes * 8 / bpp;
    return image;
}

struct DumpCase {
    const char* what;
    GlyphImage image;
    std::vector<uint8_t> bytes;
    std::string expected;
};

class BitmapDumpTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(BitmapDumpTest, WritesLiteralsAndPreviews) {
    std::string text;
    // For the space the vector is empty and data() may be null, so nothing may be read through it.
    appendGlyphBitmapText(text, GetParam().bytes.data(), GetParam().image);
    EXPECT_EQ(text, GetParam().expected);
}

// At 4 bpp 0 prints as '.', 1 to 5 as '+', 6 to 8 as '*', 9 to 11 as '%' and 12 to 15 as '@', so
// 0x0F, 0x80 gives ".@*.", padding pixel included. At 1 bpp a short last line is followed by one
// line feed fewer than a full one.
const DumpCase kDumpCases[] = {
    {"FourBppOneRow", glyph("A", 4, 4, 1, 2), {0x0F, 0xF0}, "/* A */\n0x0f, 0xf0, \t//.@@.\n\n\n"},
    {"TwoBppAllValues", glyph("A", 2, 4, 1, 1), {0x1B}, "/* A */\n0x1b, \t//.+%@\n\n\n"},
    {"TwoBppHighBitsFirst", glyph("A", 2, 4, 1, 1), {0xE4}, "/* A */\n0xe4, \t//@%+.\n\n\n"},
    {"EightBppExamples", glyph("A", 8, 4, 1, 4), {0x1F, 0x20, 0x40, 0xFF},
     "/* A */\n0x1f, 0x20, 0x40, 0xff, \t//++*@\n\n\n"},
    {"EightBppEveryBoundary", glyph("A", 8, 17, 1, 17),
     {0x00, 0x01, 0x1F, 0x20, 0x3F, 0x40, 0x5F, 0x60, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xDF, 0xE0, 0xFF},
     "/* A */\n0x00, 0x01, 0x1f, 0x20, 0x3f, 0x40, 0x5f, 0x60, 0x7f, 0x80, 0x9f, 0xa0, 0xbf, 0xc0, 0xdf, 0xe0, "
     "0xff, \t//.++++**&&##%%$$@@\n\n\n"},
    {"FourBppTwoAndThreeArePlusSixIsStar", glyph("A", 4, 4, 1, 2), {0x23, 0x60}, "/* A */\n0x23, 0x60, \t//++*.\n\n\n"},
    {"FourBppEveryValue", glyph("A", 4, 16, 1, 8), {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
     "/* A */\n0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, \t//.+++++***%%%@@@@\n\n\n"},
    {"FourBppSmallGlyph", glyph("A", 4, 3, 3, 2), {0x0F, 0x80, 0xF0, 0xF0, 0x3C, 0x00},
     "/* A */\n"
     "0x0f, 0x80, \t//.@*.\n"
     "0xf0, 0xf0, \t//@.@.\n"
     "0x3c, 0x00, \t//+@..\n"
     "\n\n"},
    {"EightBppTwoRows", glyph("A", 8, 2, 2, 2), {0x00, 0xFF, 0x80, 0x10},
     "/* A */\n0x00, 0xff, \t//.@\n0x80, 0x10, \t//#+\n\n\n"},
    // 4 rows of 10 pixels pack into 5 bytes; the lines follow rowBytes, not the pixel rows.
    {"OneBppUnevenLastLine", glyph("A", 1, 10, 4, 2), {0x01, 0x02, 0x03, 0x04, 0x05},
     "/* A */\n0x01, 0x02, \n0x03, 0x04, \n0x05, \n\n"},
    {"OneBppEvenLastLine", glyph("A", 1, 8, 2, 1), {0xAA, 0x55}, "/* A */\n0xaa, \n0x55, \n\n\n"},
    {"OneBppPartialByte", glyph("A", 1, 3, 3, 1), {0xA8, 0x80}, "/* A */\n0xa8, \n0x80, \n\n\n"},
    {"SpaceHasNoBytes", glyph(" ", 4, 0, 0, 0), {}, "/*   */\n\n\n"},
    {"ThreeByteLabel", glyph("\xE4\xB8\xAD", 2, 4, 1, 1), {0xFF}, "/* \xE4\xB8\xAD */\n0xff, \t//@@@@\n\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Glyphs, BitmapDumpTest, ::testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.what); });

// The text is appended: what the string held stays in front, and a second
// glyph follows the first.
TEST(BitmapDumpText, AppendsBehindWhatIsThere) {
    std::string text = "left over";
    const std::vector<uint8_t> first = {0x0F, 0xF0}, second = {0xAA, 0x55};
    appendGlyphBitmapText(text, first.data(), glyph("A", 4, 4, 1, 2));
    appendGlyphBitmapText(text, second.data(), glyph("B", 1, 8, 2, 1));
    EXPECT_EQ(text, "left over/* A */\n0x0f, 0xf0, \t//.@@.\n\n\n/* B */\n0xaa, \n0x55, \n\n\n");
}

}  // namespace
