// The renderer's life cycle: opening, names, labels, sizes and failed letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/font_renderer.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTestFont = GS_TEST_FONT;
const std::string kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Glyph id of box4x2 ('G') in the test font's glyph order.
constexpr uint32_t kBox4x2Glyph = 8;

GlyphImage sentinelImage() {
    GlyphImage image;
    image.code = 0x1234;
    std::memcpy(image.label, "xyz", 4);
    image.width = 11;
    image.boxWidth = 12;
    image.rows = 13;
    image.bpp = 4;
    image.rowBytes = 6;
    return image;
}

void expectSameImage(const GlyphImage& actual, const GlyphImage& expected) {
    EXPECT_EQ(actual.code, expected.code);
    EXPECT_EQ(std::memcmp(actual.label, expected.label, 4), 0);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.boxWidth, expected.boxWidth);
    EXPECT_EQ(actual.rows, expected.rows);
    EXPECT_EQ(actual.bpp, expected.bpp);
    EXPECT_EQ(actual.rowBytes, expected.rowBytes);
}

uint32_t readBigEndian(const std::string& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

size_t tableOffset(const std::string& font, const char* tag) {
    uint32_t tables = readBigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, tag) == 0) return readBigEndian(font, entry + 8, 4);
    }
    throw std::runtime_error(std::string("no table ") + tag);
}

// A copy of the test font whose glyph `glyph` claims 4095 contours, which
// FreeType refuses to load.
std::string writeFontWithBrokenGlyph(const TempDir& dir, uint32_t glyph) {
    std::string font = readFileBytes(kTestFont);
    bool longOffsets = readBigEndian(font, tableOffset(font, "head") + 50, 2) == 1;
    size_t loca = tableOffset(font, "loca");
    uint32_t offset = longOffsets ? readBigEndian(font, loca + 4 * glyph, 4) : readBigEndian(font, loca + 2 * glyph, 2) * 2;
    size_t contours = tableOffset(font, "glyf") + offset;
    font[contours] = 0x0F;
    font[contours + 1] = static_cast<char>(0xFF);
    std::string path = dir.file("broken.ttf");
    writeFileBytes(path, font);
    return path;
}

}  // namespace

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
        FontRenderer renderer(c.path);
        EXPECT_EQ(renderer.fontName, c.name) << c.path;
    }
    FontRenderer opened(kTestFont);
    EXPECT_EQ(opened.fontName, "glyphsmith-test.ttf");
}

TEST(FontRendererOpen, OpensAFontWithDefaults) {
    FontRenderer renderer(kTestFont);
    EXPECT_EQ(renderer.state, RendererState::Opened);
    EXPECT_EQ(renderer.size, 24u);
    EXPECT_EQ(renderer.bpp, 4);
}

TEST(FontRendererOpen, FailureRefusesEveryLetterAndLeavesTheOutputsAlone) {
    TempDir dir;
    std::string notAFont = dir.file("notes.ttf");
    writeFileBytes(notAFont, "this is plain text, not a font\n");
    for (const std::string& path : {dir.file("missing.ttf"), notAFont}) {
        FontRenderer renderer(path);
        EXPECT_EQ(renderer.state, RendererState::OpenFailed) << path;
        std::string error;
        EXPECT_FALSE(renderer.applySize(error));
        EXPECT_FALSE(error.empty());
        GlyphImage image = sentinelImage();
        std::vector<uint8_t> bitmap = {1, 2, 3};
        EXPECT_FALSE(renderer.renderGlyph('A', image, bitmap));
        expectSameImage(image, sentinelImage());
        EXPECT_EQ(bitmap, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(renderer.hasGlyph('A'));
        EXPECT_EQ(renderer.state, RendererState::OpenFailed);
    }
}

// Every state ends in the destructor; a sanitizer build reports leaks or double frees.
TEST(FontRendererOpen, DestroysInEveryState) {
    TempDir dir;
    std::string broken = writeFontWithBrokenGlyph(dir, kBox4x2Glyph);
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    {
        FontRenderer failed(dir.file("missing.ttf"));
        EXPECT_EQ(failed.state, RendererState::OpenFailed);
    }
    {
        FontRenderer opened(kTestFont);
        EXPECT_EQ(opened.state, RendererState::Opened);
    }
    {
        FontRenderer converted(kTestFont);
        converted.size = 21;  // a 2-bit strike, converted through FreeType's bitmap
        EXPECT_TRUE(converted.renderGlyph('S', image, bitmap));
    }
    {
        FontRenderer glyphFailed(broken);
        EXPECT_FALSE(glyphFailed.renderGlyph('G', image, bitmap));
        EXPECT_EQ(glyphFailed.state, RendererState::GlyphFailed);
    }
}

TEST(FontRendererLabel, IsTheCodeInUtf8) {
    struct Case {
        uint16_t code;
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
    FontRenderer renderer(kTestFont);
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    for (const Case& c : cases) {
        std::memset(image.label, 0x55, sizeof image.label);
        ASSERT_TRUE(renderer.renderGlyph(c.code, image, bitmap)) << c.code;
        EXPECT_EQ(std::string(image.label, c.utf8.size()), c.utf8) << std::hex << c.code;
        EXPECT_EQ(image.label[c.utf8.size()], 0) << std::hex << c.code;
    }
}

TEST(FontRendererGlyphs, TellsMappedFromMissingLetters) {
    FontRenderer renderer(kTestFont);
    EXPECT_TRUE(renderer.hasGlyph('A'));
    EXPECT_TRUE(renderer.hasGlyph(' '));
    EXPECT_FALSE(renderer.hasGlyph('Z'));
    EXPECT_FALSE(renderer.hasGlyph(0x4E2D));
}

TEST(FontRendererGlyphs, AFailedLoadKeepsThePreviousLetterAndTheNextOneRenders) {
    TempDir dir;
    FontRenderer renderer(writeFontWithBrokenGlyph(dir, kBox4x2Glyph));
    ASSERT_EQ(renderer.state, RendererState::Opened);
    renderer.size = 16;
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(renderer.renderGlyph('A', image, bitmap));
    GlyphImage previous = image;
    std::vector<uint8_t> previousBitmap = bitmap;

    EXPECT_FALSE(renderer.renderGlyph('G', image, bitmap));
    EXPECT_EQ(renderer.state, RendererState::GlyphFailed);
    expectSameImage(image, previous);
    EXPECT_EQ(bitmap, previousBitmap);

    ASSERT_TRUE(renderer.renderGlyph('F', image, bitmap));
    EXPECT_EQ(renderer.state, RendererState::GlyphFailed);
    EXPECT_EQ(image.code, 'F');
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.rows, 3);
}

TEST(FontRendererSize, ReapplyingOrChangingTheSizeMatchesAFreshRenderer) {
    auto renderAll = [](FontRenderer& renderer) {
        std::vector<uint8_t> all, bitmap;
        GlyphImage image;
        for (uint16_t code : {'A', 'B', 'E', 'F', 'S', 'Z'}) {
            EXPECT_TRUE(renderer.renderGlyph(code, image, bitmap));
            all.insert(all.end(), bitmap.begin(), bitmap.end());
            all.push_back(static_cast<uint8_t>(image.width));
            all.push_back(static_cast<uint8_t>(image.rows));
        }
        return all;
    };
    std::string error;
    FontRenderer fresh24(kTestFont);
    ASSERT_TRUE(fresh24.applySize(error)) << error;
    std::vector<uint8_t> expected24 = renderAll(fresh24);

    FontRenderer twice(kTestFont);
    ASSERT_TRUE(twice.applySize(error));
    ASSERT_TRUE(twice.applySize(error));
    EXPECT_EQ(renderAll(twice), expected24);

    FontRenderer changed(kTestFont);
    changed.size = 16;
    ASSERT_TRUE(changed.applySize(error));
    std::vector<uint8_t> at16 = renderAll(changed);
    changed.size = 24;  // renderGlyph picks the new size up by itself
    EXPECT_EQ(renderAll(changed), expected24);
    EXPECT_NE(at16, expected24);

    FontRenderer neverApplied(kTestFont);
    EXPECT_EQ(renderAll(neverApplied), expected24);
}

TEST(FontRendererSize, ABitmapOnlyFontRefusesSizesItHasNoStrikeFor) {
    if (!fileExists(kEmojiFont)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    FontRenderer renderer(kEmojiFont);
    ASSERT_EQ(renderer.state, RendererState::Opened);
    std::string error;
    EXPECT_FALSE(renderer.applySize(error));
    EXPECT_EQ(error, "the font has no outlines and no bitmap strike of 24 pixels; its strikes are 109");

    GlyphImage image = sentinelImage();
    std::vector<uint8_t> bitmap = {7};
    EXPECT_FALSE(renderer.renderGlyph(0x2B50, image, bitmap));
    EXPECT_EQ(renderer.state, RendererState::GlyphFailed);
    expectSameImage(image, sentinelImage());
    EXPECT_EQ(bitmap, std::vector<uint8_t>{7});

    renderer.size = 109;
    error.clear();
    EXPECT_TRUE(renderer.applySize(error)) << error;
    EXPECT_TRUE(renderer.renderGlyph(0x2B50, image, bitmap));
}

namespace {

// Every letter's bytes and layout in one stream, with the size applied once
// or again before every letter.
std::vector<uint8_t> renderCodes(const std::string& font, uint32_t size, int32_t bpp, bool sizeEveryLetter) {
    FontRenderer renderer(font);
    renderer.size = size;
    renderer.bpp = bpp;
    std::string error;
    EXPECT_TRUE(renderer.applySize(error)) << error;
    std::vector<uint8_t> all, bitmap;
    GlyphImage image;
    for (uint16_t code = 32; code < 127; ++code) {
        if (sizeEveryLetter) EXPECT_TRUE(renderer.applySize(error));
        EXPECT_TRUE(renderer.renderGlyph(code, image, bitmap));
        all.insert(all.end(), bitmap.begin(), bitmap.end());
        for (int32_t value : {image.width, image.boxWidth, image.rows, image.rowBytes, renderer.ofsX(), renderer.ofsY()})
            all.push_back(static_cast<uint8_t>(value));
    }
    return all;
}

}  // namespace

TEST(FontRendererSize, SettingTheSizeOnceGivesTheSameBytesAsBeforeEveryLetter) {
    for (const std::string font : {kTestFont, std::string(GS_DEJAVU_SANS)}) {
        for (int32_t bpp : {1, 4, 8}) {
            EXPECT_EQ(renderCodes(font, 17, bpp, false), renderCodes(font, 17, bpp, true)) << font << " " << bpp;
        }
    }
}
