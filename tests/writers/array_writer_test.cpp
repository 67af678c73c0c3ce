#include <gtest/gtest.h>

#include <string>

#include "writer_fixture.h"

using namespace glyphsmith;

namespace {

const std::string kFont = GS_TEST_FONT;

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(ArrayWriter, DescriptorsIndexTheBitmapsInOrder) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "CA ", 16, 4);
    ASSERT_TRUE(run.wrote) << run.error;
    EXPECT_NE(run.c.find("\t{.bitmap_index = 0, .adv_w = 4, .box_h = 0, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*( )*/\n"
                         "\t{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 6, .ofs_x = 1, .ofs_y = 2},/*(A)*/\n"
                         "\t{.bitmap_index = 9, .adv_w = 3, .box_h = 6, .box_w = 4, .ofs_x = 0, .ofs_y = -4},/*(C)*/\n"),
              std::string::npos)
        << run.c;
    EXPECT_NE(run.c.find("/*   */\n\n\n/* A */\n0xff, 0xff, 0xf0, \t//@@@@@.\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .range_start = 0x0020,\n    .range_length = 0x0043,\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .list_length = 3,\n"), std::string::npos);
    EXPECT_EQ(count(run.c, "/*(list end)*/"), 1u);
    EXPECT_NE(run.c.find("    .bpp = 4,\n"), std::string::npos);
    EXPECT_NE(run.c.find("lv_font_t myFont = {\n"), std::string::npos);
    // C reaches 4 pixels below the baseline, A 5 above it: every box fits the line box
    EXPECT_NE(run.c.find("//\xD7\xD6\xC4\xA3\xB8\xDF\xB6\xC8: 16 pixel\n"), std::string::npos);  // the height comment keeps the size
    EXPECT_NE(run.c.find("    .line_height = 9,\n    .base_line = 4,\n"), std::string::npos);
}

TEST(ArrayWriter, LineBoxOfLettersAboveTheBaselineAndOfSpaceAlone) {
    WriterRun above = runWriter(WriterKind::Array, kFont, "A", 16, 4);
    ASSERT_TRUE(above.wrote);
    EXPECT_NE(above.c.find("    .line_height = 5,\n    .base_line = 0,\n"), std::string::npos);
    WriterRun space = runWriter(WriterKind::Array, kFont, " ", 16, 4);
    ASSERT_TRUE(space.wrote);
    EXPECT_NE(space.c.find("    .line_height = 1,\n    .base_line = 0,\n"), std::string::npos);
}

TEST(ArrayWriter, OneBitGlyphAdvancesTheIndexByItsStream) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AF", 16, 1);
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.c.find("/* A */\n0xff, 0xfe, \n\n"), std::string::npos) << run.c;
    EXPECT_NE(run.c.find(".bitmap_index = 2, .adv_w = 3, .box_h = 3, .box_w = 3"), std::string::npos);
    // F is the pattern 101 / 010 / 111
    EXPECT_NE(run.c.find("/* F */\n0xab, 0x80, \n\n\n"), std::string::npos);  // rowBytes is 2
}

TEST(ArrayWriter, SingleLetterCmap) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "G", 16, 8);
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.c.find("    .range_start = 0x0047,\n    .range_length = 0x0047,\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .list_length = 1,\n"), std::string::npos);
}

TEST(ArrayWriter, NegativeAdvanceBecomesZero) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "BJ", 16, 4);
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.c.find(".adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/"), std::string::npos)
        << run.c;
    EXPECT_NE(run.c.find(".adv_w = 0, .box_h = 2, .box_w = 2, .ofs_x = -5, .ofs_y = 0},/*(J)*/"), std::string::npos);
}

TEST(ArrayWriter, AFailedLetterIsAnEmptyGlyph) {
    WriterRun run = runWriter(WriterKind::Array, GS_SOME_BROKEN_FONT, "AHI", 16, 4);
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.c.find("\t{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(H)*/\n"
                         "\t{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(I)*/\n"),
              std::string::npos);
    EXPECT_EQ(run.c.find("/* H */"), std::string::npos);
    EXPECT_NE(run.err.find("2 letters could not be rendered (the first is U+0048)"), std::string::npos) << run.err;
}

TEST(ArrayWriter, LettersTheFontLacksAreNamed) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AZYXWVU", 16, 4);
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.err.find("the font has no glyph for 6 letters (U+0055, U+0056, U+0057, U+0058, U+0059, ...)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.c.find("/* Z */\n"), std::string::npos) << "the missing-glyph shape is still drawn";
}

TEST(ArrayWriter, NoLetterRenderedFails) {
    WriterRun run = runWriter(WriterKind::Array, GS_ALL_BROKEN_FONT, "ABC", 16, 4);
    EXPECT_NE(run.error.find("could not render any of the 3 letters"), std::string::npos) << run.error;
}

TEST(ArrayWriter, OutsideTextCannotEscapeItsComment) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "A", 16, 4, "font_16");
    ASSERT_TRUE(run.wrote);
    EXPECT_NE(run.c.find("lv_font_t font_16 = {"), std::string::npos);
    EXPECT_EQ(count(run.c, "glyphsmith-test.ttf\n"), 1u);
}

TEST(ArrayWriter, ValuesBeyondTheirFieldsFailNamingTheLetter) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AE", 255, 8);
    EXPECT_NE(run.error.find("letter U+0045 does not fit the C-array format: its box width is 303"), std::string::npos)
        << run.error;
}

TEST(ArrayWriter, NoLettersWritesNothing) {
    for (const char* text : {"", "\x01\x02", "\xC3"}) {
        WriterRun run = runWriter(WriterKind::Array, kFont, text, 16, 4);
        EXPECT_FALSE(run.wrote);
        EXPECT_EQ(run.c, "");
    }
}

}  // namespace
