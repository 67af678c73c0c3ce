// The renderer's life cycle: opening, names, labels, sizes and failed letters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/font_renderer.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTestFont = GS_TEST_FONT;
const std::string kEmojiFont = GS_EMOJI_FONT;

// Glyph id of box4x2 ('G') in the test font's glyph order.
constexpr uint32_t kBox4x2Glyph = 8;

// The numbers all differ from one another and none is zero, so a refused render that cleared or
// swapped fields would show in expectSameImage.
GlyphImage sentinelImage() {
    GlyphImage image;
    image.code = 0x1234;
    // Four bytes take in the terminating zero, which expectSameImage compares as well.
    std::memcpy(image.label, "xyz", 4);
    image.width = 11;
    image.boxWidth = 12;
    image.rows = 13;
    image.bpp = 4;
    image.rowBytes = 6;
    image.ofsX = -7;
    image.ofsY = 8;
    image.fontAdvance = 9;
    return image;
}

// Goes field by field with EXPECT, so one run reports every field that differs. A field added to
// GlyphImage goes unnoticed here until it is listed, and needs a value in sentinelImage too.
void expectSameImage(const GlyphImage& actual, const GlyphImage& expected) {
    EXPECT_EQ(actual.code, expected.code);
    EXPECT_EQ(std::memcmp(actual.label, expected.label, 4), 0);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.boxWidth, expected.boxWidth);
    EXPECT_EQ(actual.rows, expected.rows);
    EXPECT_EQ(actual.bpp, expected.bpp);
    EXPECT_EQ(actual.rowBytes, expected.rowBytes);
    EXPECT_EQ(actual.ofsX, expected.ofsX);
    EXPECT_EQ(actual.ofsY, expected.ofsY);
    EXPECT_EQ(actual.fontAdvance, expected.fontAdvance);
}

// Takes one to four bytes; with more, the first ones would be shifted out of the result. The bytes
// 01 2C give 1 << 8 | 0x2C = 300. The cast to uint8_t matters where char is signed: 0xFF would
// otherwise widen to all ones and swamp the bytes before it. `at` throws when the read runs past
// the end.
uint32_t readBigEndian(const std::string& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// Walks the table directory of a TrueType file: a 12-byte header with the table count at byte 4,
// then 16-byte entries that hold the tag first and the table's offset at byte 8. The third entry
// starts at 12 + 16 * 2 = 44, so its offset is read from byte 52.
size_t tableOffset(const std::string& font, const char* tag) {
    uint32_t tables = readBigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, tag) == 0) return readBigEndian(font, entry + 8, 4);
    }
    // A throw ends the test as failed, where a returned 0 would let the caller patch the file's
    // header.
    throw std::runtime_error(std::string("no table ") + tag);
}

// A copy of the test font whose glyph `glyph` claims 4095 contours, which
// FreeType refuses to load.
std::string writeFontWithBrokenGlyph(const TempDir& dir, uint32_t glyph) {
    std::string font = readFileBytes(kTestFont);
    // Byte 50 of `head` tells how `loca` stores its offsets: 1 for four-byte values, 0 for
    // two-byte values that hold half the offset.
    bool longOffsets = readBigEndian(font, tableOffset(font, "head") + 50, 2) == 1;
    size_t loca = tableOffset(font, "loca");
    // For glyph 8 the long form reads `loca` at byte 32, and the short form reads it at byte 16
    // and doubles the value.
    uint32_t offset = longOffsets ? readBigEndian(font, loca + 4 * glyph, 4) : readBigEndian(font, loca + 2 * glyph, 2) * 2;
    // A glyph's data opens with its contour count, a signed 16-bit number. The glyph must have an
    // outline: an empty one has no bytes of its own, and its offset is where the next glyph's data
    // begins.
    size_t contours = tableOffset(font, "glyf") + offset;
    // 0x0FFF is 4095. It stays positive, because a negative count would mark a composite glyph
    // instead. Two bytes are replaced in place, so no offset in the file moves and the other
    // glyphs still load.
    font[contours] = 0x0F;
    font[contours + 1] = static_cast<char>(0xFF);
    std::string path = dir.file("broken.ttf");
    writeFileBytes(path, font);
    return path;
}

}  // namespace

// Either slash separates, and the last one of either kind wins: `a\b/c.ttf` is cut at the `/`,
// `a/b\c.ttf` at the `\`. A path that ends in a separator has an empty name. The name comes from
// the path alone, so it is there even when the font does not open.
TEST(FontRendererName, IsThePathsLastComponent) {
    struct Case {
        std::string path, name;
    } cases[] = {
        {"fonts/a.ttf", "a.ttf"},
        {"C:\\fonts\\b.ttf", "b.ttf"},
        {"plain.ttf", "plain.ttf"},
        {"fonts/", ""},
        {"a\\b/c.ttf", "c.ttf"},
        {"a/b\\c.ttf", "c.ttf"},
        {"", ""},
    };
    for (const Case& c : cases) {
        FontRenderer renderer(c.path, 24, 4);
        EXPECT_EQ(renderer.fontName(), c.name) << c.path;
    }
    FontRenderer opened(kTestFont, 24, 4);
    EXPECT_EQ(opened.fontName(), "glyphsmith-test.ttf");
}

TEST(FontRendererOpen, OpensAFontAtItsSizeAndDepth) {
    for (auto [size, bpp] : {std::pair<uint32_t, int32_t>{24, 4}, {9, 1}, {255, 8}}) {
        FontRenderer renderer(kTestFont, size, bpp);
        EXPECT_EQ(renderer.failedStep(), FontStep::Ready);
        EXPECT_TRUE(renderer.ready());
        EXPECT_EQ(renderer.failure(), "");
        EXPECT_EQ(renderer.size(), size);
        EXPECT_EQ(renderer.bpp(), bpp);
        GlyphImage image;
        std::vector<uint8_t> bitmap;
        ASSERT_TRUE(renderer.renderGlyph('A', image, bitmap));
        EXPECT_EQ(image.bpp, bpp);
    }
}

// The two paths fail at different steps, one before a file is found and one when FreeType refuses
// it, and the renderer must behave the same after both: no letter, no mapped glyph, and a line of
// zero height.
TEST(FontRendererOpen, FailureRefusesEveryLetterAndLeavesTheOutputsAlone) {
    TempDir dir;
    std::string notAFont = dir.file("notes.ttf");
    writeFileBytes(notAFont, "this is plain text, not a font\n");
    for (const std::string& path : {dir.file("missing.ttf"), notAFont}) {
        FontRenderer renderer(path, 24, 4);
        EXPECT_EQ(renderer.failedStep(), path == notAFont ? FontStep::OpenFile : FontStep::FindFile) << path;
        EXPECT_FALSE(renderer.ready()) << path;
        EXPECT_FALSE(renderer.failure().empty());
        EXPECT_EQ(renderer.failure().why.find('\n'), std::string::npos) << "one line";
        GlyphImage image = sentinelImage();
        // Filled beforehand, so that a bitmap cleared by the refused call would show.
        std::vector<uint8_t> bitmap = {1, 2, 3};
        EXPECT_FALSE(renderer.renderGlyph('A', image, bitmap));
        expectSameImage(image, sentinelImage());
        EXPECT_EQ(bitmap, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(renderer.hasGlyph('A'));
        EXPECT_EQ(renderer.line().ascender, 0);
        EXPECT_EQ(renderer.line().descender, 0);
    }
}

// Every state ends in the destructor; a sanitizer build reports leaks or double frees.
TEST(FontRendererOpen, DestroysInEveryState) {
    TempDir dir;
    std::string broken = writeFontWithBrokenGlyph(dir, kBox4x2Glyph);
    // Shared by the blocks below and declared outside them, so that each renderer is destroyed at
    // its own closing brace while the outputs it wrote to live on.
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    {
        FontRenderer failed(dir.file("missing.ttf"), 24, 4);
        EXPECT_EQ(failed.failedStep(), FontStep::FindFile);
    }
    {
        FontRenderer opened(kTestFont, 24, 4);
        EXPECT_TRUE(opened.ready());
    }
    {
        FontRenderer converted(kTestFont, 21, 4);  // a 2-bit strike, converted through FreeType's bitmap
        EXPECT_TRUE(converted.renderGlyph('S', image, bitmap));
    }
    {
        // Here the font is open and sized, and the last thing FreeType did before the destructor
        // was to refuse a glyph.
        FontRenderer glyphFailed(broken, 24, 4);
        EXPECT_FALSE(glyphFailed.renderGlyph('G', image, bitmap));
    }
    // The font opens but has no strike of this size, so the destructor meets an open font that
    // never became ready. Without the bitmap font just this state is left out, not the whole test.
    if (fileExists(GS_BITMAP_FONT)) {
        FontRenderer sizeFailed(GS_BITMAP_FONT, 24, 4);
        EXPECT_EQ(sizeFailed.failedStep(), FontStep::SetSize);
        EXPECT_FALSE(sizeFailed.ready());
    }
}

// The codes sit at the edges where UTF-8 grows a byte: 0x7FF is the last to fit in two bytes (DF
// BF) and 0x800 the first to need three (E0 A0 80). Code 0 gives an empty label, as its only byte
// is the terminator.
TEST(FontRendererLabel, IsTheCodeInUtf8) {
    struct Case {
        uint32_t code;
        std::string utf8;
    } cases[] = {
        {0x0000, ""},
        {0x0041, "\x41"},
        {0x0080, "\xC2\x80"},
        {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},
        {0x4E2D, "\xE4\xB8\xAD"},
        {0xFFFF, "\xEF\xBF\xBF"},
    };
    FontRenderer renderer(kTestFont, 24, 4);
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    for (const Case& c : cases) {
        // Filled with a non-zero byte, so that the terminator checked below must have been written
        // by this render and is not left from an earlier letter.
        std::memset(image.label, 0x55, sizeof image.label);
        // The test font does not map all of these codes. An unmapped one still renders, as the
        // missing-glyph shape, and its label must be that of the code asked for.
        ASSERT_TRUE(renderer.renderGlyph(c.code, image, bitmap)) << c.code;
        EXPECT_EQ(std::string(image.label, c.utf8.size()), c.utf8) << std::hex << c.code;
        EXPECT_EQ(image.label[c.utf8.size()], 0) << std::hex << c.code;
    }
}

// hasGlyph asks whether the font maps the code, which is not whether renderGlyph succeeds: 'Z' is
// unmapped here, yet it renders as the missing-glyph shape.
TEST(FontRendererGlyphs, TellsMappedFromMissingLetters) {
    FontRenderer renderer(kTestFont, 24, 4);
    EXPECT_TRUE(renderer.hasGlyph('A'));
    EXPECT_TRUE(renderer.hasGlyph(' '));
    EXPECT_FALSE(renderer.hasGlyph('Z'));
    EXPECT_FALSE(renderer.hasGlyph(0x4E2D));
}

// A failed letter is the letter's trouble, not the renderer's: it stays ready.
TEST(FontRendererGlyphs, AFailedLoadKeepsThePreviousLetterAndTheNextOneRenders) {
    TempDir dir;
    FontRenderer renderer(writeFontWithBrokenGlyph(dir, kBox4x2Glyph), 16, 4);
    ASSERT_TRUE(renderer.ready()) << renderer.failure();
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(renderer.renderGlyph('A', image, bitmap));
    // Copies, because the same two outputs are handed to the failing call and must come back as
    // they were.
    GlyphImage previous = image;
    std::vector<uint8_t> previousBitmap = bitmap;

    EXPECT_FALSE(renderer.renderGlyph('G', image, bitmap));
    EXPECT_TRUE(renderer.ready());
    EXPECT_EQ(renderer.failure(), "");
    expectSameImage(image, previous);
    EXPECT_EQ(bitmap, previousBitmap);

    // 'F' is drawn into the same outputs, and its 3 x 3 box shows that neither the failed 'G' nor
    // the wider 'A' before it has left anything behind.
    ASSERT_TRUE(renderer.renderGlyph('F', image, bitmap));
    EXPECT_EQ(image.code, 'F');
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.rows, 3);
}

namespace {

// Every letter's bytes and layout in one stream, in the order given.
std::vector<uint8_t> renderCodes(FontRenderer& renderer, const std::vector<uint32_t>& codes) {
    std::vector<uint8_t> all, bitmap;
    GlyphImage image;
    for (uint32_t code : codes) {
        EXPECT_TRUE(renderer.renderGlyph(code, image, bitmap)) << code;
        all.insert(all.end(), bitmap.begin(), bitmap.end());
        // Each value keeps its low byte only, so an offset of -5 is stored as 251. A letter
        // without pixels, such as the space, still adds these seven bytes, so its layout is
        // compared too.
        for (int32_t value : {image.width, image.boxWidth, image.rows, image.rowBytes, image.ofsX, image.ofsY,
                              image.fontAdvance})
            all.push_back(static_cast<uint8_t>(value));
    }
    return all;
}

// Opens a renderer for this call alone, so the result cannot depend on letters drawn earlier. The
// test below uses it with one code at a time to get its reference bytes.
std::vector<uint8_t> renderCodes(const std::string& font, uint32_t size, int32_t bpp,
                                 const std::vector<uint32_t>& codes) {
    FontRenderer renderer(font, size, bpp);
    EXPECT_TRUE(renderer.ready()) << renderer.failure();
    return renderCodes(renderer, codes);
}

// Runs from the space to '~', 95 codes; 127 is left out as a control character.
std::vector<uint32_t> printableAscii() {
    std::vector<uint32_t> codes;
    for (uint32_t code = 32; code < 127; ++code) codes.push_back(code);
    return codes;
}

}  // namespace

// The size is set once when the font opens: every letter comes out the same
// whatever was rendered before it, and a second renderer of the same font
// and size gives the same bytes.
TEST(FontRendererSize, ALetterDoesNotDependOnTheLettersBeforeIt) {
    std::vector<uint32_t> ascending = printableAscii();
    std::vector<uint32_t> descending(ascending.rbegin(), ascending.rend());
    for (const std::string& font : {kTestFont, std::string(GS_DEJAVU_SANS)}) {
        for (int32_t bpp : {1, 4, 8}) {
            SCOPED_TRACE(font + " bpp " + std::to_string(bpp));
            // Each letter from a renderer that drew nothing before it.
            std::vector<std::vector<uint8_t>> alone;
            for (uint32_t code : ascending) alone.push_back(renderCodes(font, 17, bpp, {code}));
            std::vector<uint8_t> expectedUp, expectedDown;
            for (const auto& block : alone) expectedUp.insert(expectedUp.end(), block.begin(), block.end());
            // Reverses the order of the letters but not the bytes within one: the blocks are taken
            // from last to first, each copied forwards.
            for (auto it = alone.rbegin(); it != alone.rend(); ++it) expectedDown.insert(expectedDown.end(), it->begin(), it->end());

            FontRenderer renderer(font, 17, bpp);
            EXPECT_EQ(renderCodes(renderer, ascending), expectedUp);
            // Going down, each letter follows a different neighbour than it did going up. The
            // third pass then repeats the first on a renderer that has already drawn every letter
            // twice, so any state carried from letter to letter would change the bytes.
            EXPECT_EQ(renderCodes(renderer, descending), expectedDown);
            EXPECT_EQ(renderCodes(renderer, ascending), expectedUp) << "rendered a second time";
        }
    }
}

TEST(FontRendererSize, EachRendererKeepsItsOwnSize) {
    std::vector<uint32_t> codes{'A', 'B', 'E', 'F', 'S', 'Z'};
    std::vector<uint8_t> at24 = renderCodes(kTestFont, 24, 4, codes);
    FontRenderer small(kTestFont, 16, 4);
    // Both renderers are open at once and draw in turn, small, large, small, so a size shared
    // between them would show in the second or third pass. The reference at 24 was drawn before
    // either existed.
    FontRenderer large(kTestFont, 24, 4);
    std::vector<uint8_t> at16 = renderCodes(small, codes);
    EXPECT_EQ(renderCodes(large, codes), at24) << "another renderer's size does not reach this one";
    EXPECT_EQ(renderCodes(small, codes), at16);
    // Without a difference between the sizes, the two checks above would pass even if the
    // renderers shared one.
    EXPECT_NE(at16, at24);
}

// unitsPerEm 1600, ascent 1300, descent 400: 13 and 4 pixels at 16 px.
TEST(FontRendererLine, IsTheFontsAscenderAndDescenderAtTheSize) {
    FontRenderer at16(kTestFont, 16, 4);
    EXPECT_EQ(at16.line().ascender, 13);
    // The descender is a positive distance below the base line: 400 * 16 / 1600 = 4. Twice the
    // size gives exactly twice both numbers, as neither needs rounding.
    EXPECT_EQ(at16.line().descender, 4);
    FontRenderer at32(kTestFont, 32, 1);
    EXPECT_EQ(at32.line().ascender, 26);
    EXPECT_EQ(at32.line().descender, 8);
}

TEST(FontRendererSize, ABitmapOnlyFontRefusesSizesItHasNoStrikeFor) {
    const std::string pcf = GS_BITMAP_FONT;
    if (!fileExists(pcf)) GTEST_SKIP() << "the WenQuanYi bitmap font is not installed";
    FontRenderer renderer(pcf, 24, 4);
    // The font file itself is sound, so the failure comes at SetSize and not at OpenFile, and its
    // message lists the strikes the font does have.
    EXPECT_EQ(renderer.failedStep(), FontStep::SetSize);
    EXPECT_EQ(renderer.failure(), "the font has no outlines and no bitmap strike of 24 pixels; its strikes are 16");

    GlyphImage image = sentinelImage();
    std::vector<uint8_t> bitmap = {7};
    EXPECT_FALSE(renderer.renderGlyph(0x4E2D, image, bitmap));
    expectSameImage(image, sentinelImage());
    EXPECT_EQ(bitmap, std::vector<uint8_t>{7});
    EXPECT_EQ(renderer.line().ascender, 0) << "no line at a size the font cannot take";

    // The same file opens at 16, the strike named in the message, and fills the outputs that the
    // refused renderer left alone.
    FontRenderer atItsStrike(pcf, 16, 4);
    EXPECT_TRUE(atItsStrike.ready()) << atItsStrike.failure();
    EXPECT_TRUE(atItsStrike.renderGlyph(0x4E2D, image, bitmap));
    EXPECT_GT(atItsStrike.line().ascender, 0);
}

// A font of colour strikes takes any size: its glyphs are scaled from the strike.
TEST(FontRendererSize, AColourStrikeFontTakesEverySize) {
    if (!fileExists(kEmojiFont)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    // Sizes below, at and above the strike's own 109 pixels, so glyphs are shrunk, kept and
    // enlarged.
    for (uint32_t size : {8u, 24u, 109u, 200u}) {
        SCOPED_TRACE(size);
        FontRenderer renderer(kEmojiFont, size, 4);
        ASSERT_TRUE(renderer.ready()) << renderer.failure();
        EXPECT_TRUE(renderer.colour());
        GlyphImage image;
        std::vector<uint8_t> bitmap;
        ASSERT_TRUE(renderer.renderGlyph(0x2B50, image, bitmap));
        // The strike's glyph reaches from 101 above the base line to 27 below, and the rows run
        // from the ceiling of the one to the floor of the other. At 24 that is 23 - (-6) = 29.
        // Multiplying before dividing keeps the quotients at 109 exact, 101 and -27, so rounding
        // adds no row and 128 remain.
        EXPECT_EQ(image.rows, static_cast<int32_t>(std::ceil(101.0 * size / 109) - std::floor(-27.0 * size / 109)));
    }
    FontRenderer text(GS_DEJAVU_SANS, 24, 4);
    EXPECT_FALSE(text.colour());
}
