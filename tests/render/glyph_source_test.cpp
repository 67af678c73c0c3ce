// The finished glyphs the writers take: which font a letter comes from, how
// far it advances, its stored bytes, and a letter the font fails on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/glyph_source.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTestFont = GS_TEST_FONT;

GlyphSource sourceOf(const std::vector<std::string>& paths, uint32_t size, int32_t bpp,
                     Advance advance = Advance::BearingPlusWidth) {
    GlyphSource source;
    source.advance = advance;
    for (const std::string& path : paths) {
        source.fonts.push_back(std::make_unique<FontRenderer>(path, size, bpp));
        EXPECT_TRUE(source.fonts.back()->ready()) << source.fonts.back()->failure();
    }
    return source;
}

TEST(GlyphSource, ALetterComesFromTheFirstFontThatHasIt) {
    GlyphSource source = sourceOf({kTestFont, GS_DEJAVU_SANS, GS_DROID_FALLBACK}, 16, 4);
    struct Case {
        uint32_t code;
        int32_t font;
        bool mapped;
    } cases[] = {
        {'A', 0, true},
        {'Z', 1, true},     // not in the test font
        {0x4E2D, 2, true},  // only Droid Sans Fallback has Han
        {0xFFFF, 0, false}, // no font: the main font's missing-glyph shape
    };
    Glyph glyph;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        source.render(c.code, glyph);
        EXPECT_EQ(glyph.font, c.font);
        EXPECT_EQ(glyph.mapped, c.mapped);
        EXPECT_TRUE(glyph.rendered);
        EXPECT_EQ(glyph.image.code, c.code);
    }
    source.render(0xFFFF, glyph);
    EXPECT_EQ(glyph.image.width, 4) << "the test font's hollow box";
    EXPECT_EQ(glyph.image.rows, 6);
}

// DejaVu Sans draws U+26A1, U+2600 and U+1F600 in black; Noto Color Emoji in colour.
TEST(GlyphSource, ALetterShownAsEmojiComesFromTheFirstColourFontThatHasIt) {
    if (!fileExists(GS_EMOJI_FONT)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    GlyphSource source = sourceOf({GS_DEJAVU_SANS, GS_EMOJI_FONT}, 24, 4);
    struct Case {
        uint32_t code;
        int32_t font;
        bool colour;
    } cases[] = {
        {0x26A1, 1, true},   // high voltage: emoji by default
        {0x2600, 0, false},  // sun: text by default, so the first font that has it
        {'0', 0, false},     // the emoji font has the digits too
        {0x2B50, 1, true},   // star: DejaVu Sans has none
        {0x1F600, 1, true},  // grinning face: DejaVu Sans has it in black
        {0x1F44D, 1, true},  // thumbs up: only the emoji font
    };
    Glyph glyph;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        source.render(c.code, glyph);
        EXPECT_EQ(glyph.font, c.font);
        EXPECT_EQ(isColourGlyph(glyph.image), c.colour);
        EXPECT_EQ(glyph.bytes.size(), size_t(glyphBitmapLength(glyph.image)));
    }
}

// At 16 px A sits 1 pixel right of the pen, 5 wide, and the font advances 7;
// J starts 5 pixels left of the pen, 2 wide, and the font advances 1.
TEST(GlyphSource, AdvanceByTheBoxOrByTheFont) {
    struct Case {
        uint32_t code;
        Advance rule;
        int32_t advance;
    } cases[] = {
        {'A', Advance::BearingPlusWidth, 6},
        {'A', Advance::FontAdvance, 7},
        {'J', Advance::BearingPlusWidth, 0},  // -5 + 2 would be negative
        {'J', Advance::FontAdvance, 1},
        {' ', Advance::BearingPlusWidth, 4},  // a quarter of the size, no bearing
        {' ', Advance::FontAdvance, 4},
    };
    for (const Case& c : cases) {
        GlyphSource source = sourceOf({kTestFont}, 16, 4, c.rule);
        Glyph glyph;
        source.render(c.code, glyph);
        EXPECT_EQ(glyph.advance, c.advance) << char(c.code) << " rule " << static_cast<int>(c.rule);
    }
}

// Under the box rule the space is a quarter of the size wide, with no rows
// and no bytes, at every depth (the one-bit repack included); under the
// font's own metrics its box is empty.
TEST(GlyphSource, TheSpaceIsAQuarterOfTheSizeWideUnderTheBoxRule) {
    struct Case {
        uint32_t size;
        int32_t bpp;
        Advance rule;
        int32_t width;
    } cases[] = {{24, 4, Advance::BearingPlusWidth, 6}, {30, 4, Advance::BearingPlusWidth, 7},
                 {30, 2, Advance::BearingPlusWidth, 7}, {31, 2, Advance::BearingPlusWidth, 7},
                 {24, 1, Advance::BearingPlusWidth, 6}, {24, 8, Advance::BearingPlusWidth, 6},
                 {9, 4, Advance::BearingPlusWidth, 2},  {24, 4, Advance::FontAdvance, 0},
                 {24, 1, Advance::FontAdvance, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " bpp " + std::to_string(c.bpp) + " rule " +
                     std::to_string(static_cast<int>(c.rule)));
        GlyphSource source = sourceOf({kTestFont}, c.size, c.bpp, c.rule);
        Glyph glyph;
        source.render('A', glyph);
        source.render(' ', glyph);
        EXPECT_TRUE(glyph.rendered);
        EXPECT_EQ(glyph.image.width, c.width);
        EXPECT_EQ(glyph.image.boxWidth, c.width);
        EXPECT_EQ(glyph.image.rows, 0);
        EXPECT_TRUE(glyph.bytes.empty());
        if (c.rule == Advance::BearingPlusWidth) {
            EXPECT_EQ(glyph.advance, c.width);
        }
    }
}

TEST(GlyphSource, BytesAreStoredAsTheWritersWriteThem) {
    struct Case {
        int32_t bpp;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1, {0xFF, 0xFE}},  // 15 pixels in one stream, not two-byte rows
        {2, {0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0}},
        {4, {0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0}},
        {8, std::vector<uint8_t>(15, 0xFF)},
    };
    for (const Case& c : cases) {
        GlyphSource source = sourceOf({kTestFont}, 16, c.bpp);
        Glyph glyph;
        source.render('A', glyph);
        EXPECT_EQ(glyph.bytes, c.bytes) << "bpp " << c.bpp;
        EXPECT_EQ(glyph.bytes.size(), static_cast<size_t>(glyphBitmapLength(glyph.image)));
    }
}

// The record is reused: a failed letter keeps nothing of the one before, and
// the next letter comes out as it would alone.
TEST(GlyphSource, AFailedLetterIsAnEmptyGlyphOfItsOwn) {
    for (int32_t bpp : {1, 4}) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        GlyphSource source = sourceOf({GS_SOME_BROKEN_FONT}, 16, bpp);
        Glyph glyph;
        source.render('A', glyph);
        ASSERT_TRUE(glyph.rendered);
        const std::vector<uint8_t> bytesOfA = glyph.bytes;

        source.render('H', glyph);
        EXPECT_FALSE(glyph.rendered);
        EXPECT_TRUE(glyph.mapped) << "the font maps H; it fails to load it";
        EXPECT_EQ(glyph.image.code, 'H');
        EXPECT_EQ(std::string(glyph.image.label), "H");
        EXPECT_EQ(glyph.image.bpp, bpp);
        EXPECT_EQ(glyph.image.width, 0);
        EXPECT_EQ(glyph.image.rows, 0);
        EXPECT_EQ(glyph.image.ofsX, 0);
        EXPECT_EQ(glyph.image.ofsY, 0);
        EXPECT_TRUE(glyph.bytes.empty());
        EXPECT_EQ(glyph.advance, 0);

        source.render('A', glyph);
        EXPECT_TRUE(glyph.rendered);
        EXPECT_EQ(glyph.bytes, bytesOfA);
        EXPECT_EQ(glyph.image.ofsX, 1);
        EXPECT_EQ(glyph.advance, 6);
    }
}

}  // namespace
