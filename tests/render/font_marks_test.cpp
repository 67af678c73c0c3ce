// The cap and x heights and the underline a font's tables give, read by
// fontTools (tests/fixtures/font_table_marks.py), against the renderer's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "render/font_renderer.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

struct MarksCase {
    std::string path;
    uint64_t face;
    uint32_t size;
};

void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.path << "#" << c.face << " at " << c.size << " px"; }

class FontMarksTest : public testing::TestWithParam<MarksCase> {};

TEST_P(FontMarksTest, AreTheTablesAtTheSize) {
    const MarksCase& c = GetParam();
    std::string fontName = c.path + (c.face == 0 ? "" : "#" + std::to_string(c.face));
    CommandResult tables = runCommand("/usr/bin/python3 " +
                                      shellQuote(std::string(GS_SOURCE_DIR) + "/tests/fixtures/font_table_marks.py") +
                                      " " + shellQuote(fontName) + " " + std::to_string(c.size));
    ASSERT_EQ(tables.exitStatus, 0) << tables.err;
    std::istringstream words(tables.out);
    FontMarks expected;
    std::string heightsFrom;
    ASSERT_TRUE(words >> expected.capHeight >> expected.xHeight >> expected.underlinePosition >>
                expected.underlineThickness >> heightsFrom)
        << tables.out;

    FontRenderer renderer(c.path, c.size, 4, FaceLoad{c.face == 0 ? std::nullopt : std::optional<uint64_t>(c.face)});
    ASSERT_TRUE(renderer.ready()) << renderer.failure();
    FontMarks marks = renderer.marks();
    if (heightsFrom == "table") {
        EXPECT_EQ(marks.capHeight, expected.capHeight);
        EXPECT_EQ(marks.xHeight, expected.xHeight);
    } else {
        // the ink tops of the hinted H and x, against the outlines' tops
        EXPECT_NEAR(marks.capHeight, expected.capHeight, 1);
        EXPECT_NEAR(marks.xHeight, expected.xHeight, 1);
    }
    EXPECT_EQ(marks.underlinePosition, expected.underlinePosition);
    EXPECT_EQ(marks.underlineThickness, expected.underlineThickness);
}

// DejaVu's OS/2 table is version 1 (no heights); Noto Sans CJK SC's and
// Droid's have them. At 120 px DejaVu's underline is 5 px thick and its top
// 2 px below the baseline (FreeType's own underline_position, the line's
// middle, would put it at 5).
INSTANTIATE_TEST_SUITE_P(Fonts, FontMarksTest,
                         testing::Values(MarksCase{GS_DEJAVU_SANS, 0, 24}, MarksCase{GS_DEJAVU_SANS, 0, 120},
                                         MarksCase{GS_NOTO_CJK, 2, 24}, MarksCase{GS_DROID_FALLBACK, 0, 24},
                                         MarksCase{GS_DEJAVU_SERIF, 0, 9}));

// A bitmap font has no post table: LVGL's own 1 px line on the baseline, and
// the heights from its H and x as drawn.
TEST(FontMarks, BitmapFontKeepsTheDefaultUnderline) {
    FontRenderer renderer(GS_BITMAP_FONT, 16, 1);
    ASSERT_TRUE(renderer.ready()) << renderer.failure();
    FontMarks marks = renderer.marks();
    EXPECT_EQ(marks.underlinePosition, 0);
    EXPECT_EQ(marks.underlineThickness, 1);
    EXPECT_GT(marks.xHeight, 0);
    EXPECT_GT(marks.capHeight, marks.xHeight);
    EXPECT_LT(marks.capHeight, 16);
}

}  // namespace
