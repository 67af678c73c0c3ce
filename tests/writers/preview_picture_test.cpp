// The label layout and the pictures drawn from a font's stored glyphs, on a
// small hand-made font: where LVGL 9 puts each letter, its kerning with the
// letter right after it, the box of a letter the font lacks, the sheet's red.
#include <gtest/gtest.h>

#include "writers/label_layout.h"
#include "writers/label_picture.h"
#include "writers/letter_sheet.h"

namespace glyphsmith {
namespace {

// A 10 px line, base line 2 up; 8 bpp so the stored bytes are the coverage.
PreviewFont smallFont() {
    PreviewFont font;
    font.bpp = 8;
    font.lineHeight = 10;
    font.baseLine = 2;
    PreviewGlyph a{'A', 5, 3, 4, 1, 0, true, std::vector<uint8_t>(12, 255)};
    PreviewGlyph v{'V', 6, 2, 2, 0, -2, true, std::vector<uint8_t>(4, 255)};
    font.glyphs = {a, v};
    font.kerning = {{'A', 'V', -2}};
    return font;
}

struct LayoutCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> pens;  // each drawn letter's pen x and line top
    int32_t width, height;
    std::vector<uint32_t> missing;
};

class LabelLayoutOf : public testing::TestWithParam<LayoutCase> {};

TEST_P(LabelLayoutOf, PlacesLettersAsLvgl9) {
    const LayoutCase& c = GetParam();
    PreviewFont font = smallFont();
    LabelLayout layout = layOutLabel(font, c.text);
    ASSERT_FALSE(layout.malformed);
    std::vector<std::pair<int32_t, int32_t>> pens;
    for (const PlacedLetter& letter : layout.letters) pens.emplace_back(letter.penX, letter.lineTop);
    EXPECT_EQ(pens, c.pens);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.missing, c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelLayoutOf,
    testing::Values(LayoutCase{"Kerned", "AV", {{0, 0}, {3, 0}}, 9, 10, {}},
                    LayoutCase{"KernedOnlyWithTheVeryNextLetter", "A\xe2\x80\x8bV", {{0, 0}, {5, 0}}, 11, 10, {}},
                    LayoutCase{"LineFeed", "VA\nV\n", {{0, 0}, {6, 0}, {0, 10}}, 11, 30, {}},
                    LayoutCase{"Lacking", "A\xe4\xbd\xa0" "A\xe4\xbd\xa0", {{0, 0}, {5, 0}, {12, 0}, {17, 0}}, 24, 10, {0x4F60}},
                    LayoutCase{"Empty", "", {}, 0, 10, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(LabelLayout, RefusesTextThatIsNotUtf8) {
    for (const char* text : {"A\xff", "\xe4\xbd", "\xc0\x80", "\xed\xa0\x80"})
        EXPECT_TRUE(layOutLabel(smallFont(), text).malformed) << text;
}

// Grey at (x, y), the red channel (the preview is black on white).
int greyAt(const Picture& picture, int32_t x, int32_t y) { return picture.at(x, y)[0]; }

TEST(LabelPicture, GlyphInItsLineBoxAndTheBoxOfALackingLetter) {
    PreviewFont font = smallFont();
    // A's box: 3 x 4 at x 1, its bottom on the base line (row 7); then the 7 px box of U+4F60.
    Picture picture = drawLabel(font, layOutLabel(font, "A\xe4\xbd\xa0"));
    ASSERT_EQ(picture.width, 12);
    ASSERT_EQ(picture.height, 10);
    EXPECT_EQ(greyAt(picture, 1, 4), 0);
    EXPECT_EQ(greyAt(picture, 3, 7), 0);
    EXPECT_EQ(greyAt(picture, 0, 4), 255);
    EXPECT_EQ(greyAt(picture, 1, 3), 255);
    EXPECT_EQ(greyAt(picture, 1, 8), 255);
    for (auto [x, y] : {std::pair{5, 0}, {11, 0}, {5, 9}, {11, 9}, {8, 0}, {5, 5}}) EXPECT_EQ(greyAt(picture, x, y), 0) << x << "," << y;
    EXPECT_EQ(greyAt(picture, 8, 5), 255) << "the box is empty inside";
}

TEST(LabelPicture, ClipsToTheLabel) {
    PreviewFont font = smallFont();
    font.glyphs[1].ofsY = -3;  // V: rows 9 and 10, one row below the line box
    Picture picture = drawLabel(font, layOutLabel(font, "V"));
    EXPECT_EQ(picture.height, 10);
    EXPECT_EQ(greyAt(picture, 0, 9), 0);
}

TEST(LabelPicture, MarksFromScaleFourOnly) {
    PreviewFont font = smallFont();
    LabelLayout layout = layOutLabel(font, "A");
    Picture label = drawLabel(font, layout);
    Picture twice = magnifyLabel(label, font, layout, 2);
    ASSERT_EQ(twice.width, 10);
    EXPECT_EQ(greyAt(twice, 2, 8), 0);  // A's first pixel, twice as large
    EXPECT_EQ(greyAt(twice, 1, 8), 255);
    EXPECT_EQ(greyAt(twice, 0, 0), 255) << "no grid below scale 4";
    Picture marked = magnifyLabel(label, font, layout, 4);
    const uint8_t* baseLine = marked.at(2, (10 - 2) * 4);
    EXPECT_GT(baseLine[2], baseLine[0]) << "the base line is blue";
    EXPECT_LT(greyAt(marked, 1, 1 * 4), 255) << "the pixel grid";
    EXPECT_EQ(greyAt(marked, 1, 1 * 4 + 1), 255);
}

bool hasRed(const IndexedPicture& picture) {
    for (uint8_t index : picture.pixels) {
        const Rgb& c = picture.palette.at(index);
        if (c.red > c.green + 100) return true;
    }
    return false;
}

TEST(LetterSheet, LettersNoFontHadInRed) {
    PreviewFont font = smallFont();
    EXPECT_FALSE(hasRed(drawSheet(font, {"caption"}).picture));
    font.glyphs[1].mapped = false;
    EXPECT_TRUE(hasRed(drawSheet(font, {"caption"}).picture));
}

// One 4 bpp letter of 3 x 3 pixels (rows f0f, 0f0, fff), stored as rendered in
// rows raised to whole bytes (4 pixels wide) or trimmed, its rows one bit stream.
PreviewFont oddWidthFont(bool trimmed) {
    PreviewFont font;
    font.bpp = 4;
    font.lineHeight = 6;
    font.baseLine = 1;
    PreviewGlyph g{'X', 6, 4, 3, 1, 0, true, {0xF0, 0xF0, 0x0F, 0x00, 0xFF, 0xF0}};
    if (trimmed) {
        g.boxWidth = 3;
        g.bytes = {0xF0, 0xF0, 0xF0, 0xFF, 0xF0};
    }
    font.glyphs = {g};
    return font;
}

TEST(StoredPictures, ATrimmedLetterWhoseRowsEndInsideAByteDrawsAsItsWholeRows) {
    const PreviewFont rows = oddWidthFont(false), trimmed = oddWidthFont(true);
    Picture label = drawLabel(rows, layOutLabel(rows, "X")), trimmedLabel = drawLabel(trimmed, layOutLabel(trimmed, "X"));
    ASSERT_EQ(label.width, trimmedLabel.width);
    ASSERT_EQ(label.height, trimmedLabel.height);
    for (int32_t y = 0; y < label.height; ++y)
        for (int32_t x = 0; x < label.width; ++x) EXPECT_EQ(greyAt(trimmedLabel, x, y), greyAt(label, x, y)) << x << "," << y;
    EXPECT_EQ(greyAt(label, 2, 2), 255) << "the middle of the top row is empty";
    EXPECT_EQ(greyAt(label, 2, 3), 0);
    IndexedPicture sheet = drawSheet(rows, {}).picture, trimmedSheet = drawSheet(trimmed, {}).picture;
    ASSERT_EQ(sheet.width, trimmedSheet.width);
    ASSERT_EQ(sheet.height, trimmedSheet.height);
    EXPECT_TRUE(sheet.pixels == trimmedSheet.pixels);
}

TEST(LetterSheet, OneRowPerSixteenLetters) {
    PreviewFont font = smallFont();
    PreviewGlyph blank{0, 5, 0, 0, 0, 0, true, {}};
    font.glyphs.clear();
    for (uint32_t code = 0x20; code < 0x20 + 17; ++code) {
        blank.code = code;
        font.glyphs.push_back(blank);
    }
    IndexedPicture two = drawSheet(font, {}).picture;
    font.glyphs.pop_back();
    IndexedPicture one = drawSheet(font, {}).picture;
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height - one.height, font.lineHeight + 1) << "a second row of line boxes";
}

}  // namespace
}  // namespace glyphsmith
