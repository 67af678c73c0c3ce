/*
 * Checks the C source text and the report that the array writer produces for short letter lists.
 * Each test makes one or more runs through runWriter, then searches run.c for exact fragments or
 * compares fields of run.report. The expected numbers follow from the glyph boxes of the project's
 * test font at 16 px, so a change to that font, to the padding of rows or to the spacing of the
 * output breaks them. Broken fonts and fallback fonts are used where a letter has to fail or come
 * from elsewhere.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "writer_fixture.h"

using namespace glyphsmith;

namespace {

const std::string kFont = GS_TEST_FONT;

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The letters are given as C, A, space but come out in code order. The space stores no bytes, so A
// also starts at 0; A takes 3 rows of 3 bytes, which puts C at 9. At 4 bpp an odd width is padded
// to whole bytes, so A's 5 columns give box_w 6, while adv_w is the offset 1 plus the unpadded 5.
TEST(ArrayWriter, DescriptorsIndexTheBitmapsInOrder) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "CA ", 16, 4);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    EXPECT_NE(run.c.find("\t{.bitmap_index = 0, .adv_w = 4, .box_h = 0, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*( )*/\n"
                         "\t{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 6, .ofs_x = 1, .ofs_y = 2},/*(A)*/\n"
                         "\t{.bitmap_index = 9, .adv_w = 3, .box_h = 6, .box_w = 4, .ofs_x = 0, .ofs_y = -4},/*(C)*/\n"),
              std::string::npos)
        << run.c;
    // The sixth pixel, drawn as a dot, is the padding that fills A's third byte.
    EXPECT_NE(run.c.find("/*   */\n\n\n/* A */\n0xff, 0xff, 0xf0, \t//@@@@@.\n"), std::string::npos);
    // range_length holds the last code, 0x43 for C, and not the number of codes between the ends.
    EXPECT_NE(run.c.find("    .range_start = 0x0020,\n    .range_length = 0x0043,\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .list_length = 3,\n"), std::string::npos);
    EXPECT_EQ(count(run.c, "/*(list end)*/"), 1u);
    EXPECT_NE(run.c.find("    .bpp = 4,\n"), std::string::npos);
    EXPECT_NE(run.c.find("lv_font_t myFont = {\n"), std::string::npos);
    // C reaches 4 pixels below the baseline, A 5 above it: every box fits the line box
    EXPECT_NE(run.c.find("//\xD7\xD6\xC4\xA3\xB8\xDF\xB6\xC8: 16 pixel\n"), std::string::npos);  // the height comment keeps the size
    // The line box runs from the highest top to the lowest bottom: A's top is 2 + 3 = 5 and C's
    // bottom is -4, hence 5 + 4 = 9 with the baseline 4 up.
    EXPECT_NE(run.c.find("    .line_height = 9,\n    .base_line = 4,\n"), std::string::npos);
}

// With nothing below the baseline base_line stays 0, and A's top of 5 is the whole height. The
// space has no rows to measure, yet the height is still 1, not 0.
TEST(ArrayWriter, LineBoxOfLettersAboveTheBaselineAndOfSpaceAlone) {
    WriterRun above = runWriter(WriterKind::Array, kFont, "A", 16, 4);
    ASSERT_TRUE(above.wrote());
    EXPECT_NE(above.c.find("    .line_height = 5,\n    .base_line = 0,\n"), std::string::npos);
    WriterRun space = runWriter(WriterKind::Array, kFont, " ", 16, 4);
    ASSERT_TRUE(space.wrote());
    EXPECT_NE(space.c.find("    .line_height = 1,\n    .base_line = 0,\n"), std::string::npos);
}

// At 1 bpp the rows are joined without padding. A's 5 x 3 pixels are 15 set bits, stored as ff fe,
// so F starts at index 2; the renderer's own padded rows would have taken 6 bytes. F's nine bits
// 101010111 become ab 80 in the same way.
TEST(ArrayWriter, OneBitGlyphAdvancesTheIndexByItsStream) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AF", 16, 1);
    ASSERT_TRUE(run.wrote());
    EXPECT_NE(run.c.find("/* A */\n0xff, 0xfe, \n\n"), std::string::npos) << run.c;
    EXPECT_NE(run.c.find(".bitmap_index = 2, .adv_w = 3, .box_h = 3, .box_w = 3"), std::string::npos);
    // F is the pattern 101 / 010 / 111
    EXPECT_NE(run.c.find("/* F */\n0xab, 0x80, \n\n\n"), std::string::npos);  // rowBytes is 2
}

// With a single letter both ends of the range are its own code, 0x47, while list_length counts 1.
TEST(ArrayWriter, SingleLetterCmap) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "G", 16, 8);
    ASSERT_TRUE(run.wrote());
    EXPECT_NE(run.c.find("    .range_start = 0x0047,\n    .range_length = 0x0047,\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .list_length = 1,\n"), std::string::npos);
}

// The advance is the offset plus the width: B gives -2 + 4 = 2, but J gives -5 + 2 = -3, which is
// held at 0. The negative ofs_x is kept in both.
TEST(ArrayWriter, NegativeAdvanceBecomesZero) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "BJ", 16, 4);
    ASSERT_TRUE(run.wrote());
    EXPECT_NE(run.c.find(".adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/"), std::string::npos)
        << run.c;
    EXPECT_NE(run.c.find(".adv_w = 0, .box_h = 2, .box_w = 2, .ofs_x = -5, .ofs_y = 0},/*(J)*/"), std::string::npos);
}

TEST(ArrayWriter, AFailedLetterIsAnEmptyGlyph) {
    WriterRun run = runWriter(WriterKind::Array, GS_SOME_BROKEN_FONT, "AHI", 16, 4);
    ASSERT_TRUE(run.wrote());
    EXPECT_NE(run.c.find("\t{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(H)*/\n"
                         "\t{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(I)*/\n"),
              std::string::npos);
    EXPECT_EQ(run.c.find("/* H */"), std::string::npos);
    EXPECT_EQ(run.report.failed, 2);
    EXPECT_EQ(run.report.firstFailed, 'H');
    EXPECT_EQ(run.report.inked, 1);
    EXPECT_EQ(run.err, "") << "the driver prints the warnings";
}

TEST(ArrayWriter, LettersTheFontLacksAreNamed) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AZYXWVU", 16, 4);
    ASSERT_TRUE(run.wrote());
    EXPECT_EQ(run.report.missing, 6);
    // The list of names stops at five in code order, so Z is counted in missing but not named,
    // although it comes before the others in the input.
    EXPECT_EQ(run.report.firstMissing, (std::vector<uint32_t>{'U', 'V', 'W', 'X', 'Y'}));
    EXPECT_EQ(run.report.failed, 0);
    // Letters drawn with the missing-glyph shape still count for the main font, so all seven are
    // here and none has failed.
    EXPECT_EQ(run.report.lettersOfFont, std::vector<int32_t>{7});
    EXPECT_NE(run.c.find("/* Z */\n"), std::string::npos) << "the missing-glyph shape is still drawn";
}

// The writer still finishes; the report lets the driver refuse such a font.
TEST(ArrayWriter, NoLetterRenderedIsReported) {
    WriterRun run = runWriter(WriterKind::Array, GS_ALL_BROKEN_FONT, "ABC", 16, 4);
    // wrote() stays true even when every letter fails; only failed and inked tell such a run from
    // a good one.
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    EXPECT_EQ(run.report.letters, 3);
    EXPECT_EQ(run.report.failed, 3);
    EXPECT_EQ(run.report.firstFailed, 'A');
    EXPECT_EQ(run.report.inked, 0);
}

// A font file whose name holds a line feed, a carriage return and a delete:
// the name is copied into a // comment, which must not end early.
TEST(ArrayWriter, OutsideTextCannotEscapeItsComment) {
    TempDir dir;
    std::string oddName = dir.file("test\n#define X 1\r\x7F.ttf");
    // The copy is a working font, so only its name can influence the result.
    writeFileBytes(oddName, readFileBytes(kFont));
    WriterRun run = runWriter(WriterKind::Array, oddName, "A", 16, 4, "font_16");
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    EXPECT_NE(run.c.find("lv_font_t font_16 = {"), std::string::npos);
    // The line feed, the carriage return and the delete each become one question mark, which keeps
    // the rest of the name on the comment's line.
    EXPECT_NE(run.c.find(": test?#define X 1??.ttf\n"), std::string::npos) << run.c.substr(run.c.size() - 300);
    EXPECT_EQ(run.c.find("\n#define X 1"), std::string::npos);
}

TEST(ArrayWriter, ValuesBeyondTheirFieldsFailNamingTheLetter) {
    WriterRun run = runWriter(WriterKind::Array, kFont, "AE", 255, 8);
    // E covers 302.8125 pixels at 255 px, rounded out to 303 columns. At 8 bpp a pixel is a whole
    // byte, so no padding is added; at 4 bpp the box would be 304.
    EXPECT_NE(run.report.failure.why.find("letter U+0045 does not fit the C-array format: its box width is 303"),
              std::string::npos)
        << run.report.failure;
    EXPECT_EQ(run.c.find("lv_font_t myFont"), std::string::npos) << "no font object after a failure";
}

// A letter the main font lacks comes from the first fallback that has it,
// and the fallback is named in the generated file.
TEST(ArrayWriter, FallbackFontsGiveTheLettersTheMainFontLacks) {
    WriterFonts fonts;
    fonts.fallbacks = {GS_DEJAVU_SANS, GS_DROID_FALLBACK};
    // The last three bytes are one letter, U+4E2D in UTF-8.
    WriterRun run = runWriter(WriterKind::Array, kFont, "AZ\xE4\xB8\xAD", 16, 4, "myFont", fonts);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    // The first count is the main font's and the others follow the order of fallbacks: A, Z and
    // U+4E2D come from one font each.
    EXPECT_EQ(run.report.lettersOfFont, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(run.report.missing, 0);
    EXPECT_NE(run.c.find("//fallback font: DejaVuSans.ttf\n//fallback font: DroidSansFallbackFull.ttf\n"),
              std::string::npos)
        << run.c.substr(run.c.size() - 600);
    EXPECT_NE(run.c.find("/* Z */\n"), std::string::npos);
}

// Droid Sans Fallback has no Latin Z: the letter comes from the next fallback,
// and the one that gave nothing is not named.
TEST(ArrayWriter, AFallbackWithoutTheLetterIsPassedOverAndNotNamed) {
    WriterFonts fonts;
    fonts.fallbacks = {GS_DROID_FALLBACK, GS_DEJAVU_SANS};
    WriterRun run = runWriter(WriterKind::Array, kFont, "AZ", 16, 4, "myFont", fonts);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    // The unused fallback keeps its place with a 0, so positions still match the order of the
    // list.
    EXPECT_EQ(run.report.lettersOfFont, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_NE(run.c.find("//fallback font: DejaVuSans.ttf\n"), std::string::npos);
    EXPECT_EQ(run.c.find("//fallback font: DroidSansFallbackFull.ttf"), std::string::npos);
}

// With the font's own advances A moves 7 pixels on, not its bearing plus width (6).
TEST(ArrayWriter, TheFontsOwnAdvanceOnRequest) {
    WriterFonts fonts;
    fonts.advance = Advance::FontAdvance;
    WriterRun run = runWriter(WriterKind::Array, kFont, "AJ", 16, 4, "myFont", fonts);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    EXPECT_NE(run.c.find(".adv_w = 7, .box_h = 3, .box_w = 6, .ofs_x = 1, .ofs_y = 2},/*(A)*/"), std::string::npos)
        << run.c;
    // J takes the font's advance of 1, where offset plus width would have been negative and held
    // at 0.
    EXPECT_NE(run.c.find(".adv_w = 1, .box_h = 2, .box_w = 2, .ofs_x = -5, .ofs_y = 0},/*(J)*/"), std::string::npos);
}

}  // namespace
