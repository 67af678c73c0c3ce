// Letters of real fonts come out exactly as FreeType renders them, reduced to
// the depth asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reference_glyphs.h"
#include "render/font_renderer.h"
#include "render/mono_pack.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kEmojiFont = GS_EMOJI_FONT;

struct FontRun {
    std::string path;
    uint32_t size;
    uint16_t first, last;
};

void expectLikeFreeType(const FontRun& run, int32_t bpp) {
    SCOPED_TRACE(run.path + " size " + std::to_string(run.size) + " bpp " + std::to_string(bpp));
    FontRenderer renderer(run.path, run.size, bpp);
    ASSERT_TRUE(renderer.ready()) << renderer.failure();
    ReferenceFace reference(run.path, run.size);
    ASSERT_TRUE(reference.opened());

    GlyphImage image;
    std::vector<uint8_t> bytes, stored;
    ReferenceGlyph expected;
    for (uint32_t code = run.first; code <= run.last; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_TRUE(renderer.renderGlyph(static_cast<uint16_t>(code), image, bytes));
        ASSERT_TRUE(reference.load(static_cast<uint16_t>(code), bpp, expected));
        EXPECT_EQ(image.ofsX, expected.bearingX / 64);
        EXPECT_EQ(image.ofsY, (expected.bearingY - expected.height) / 64);
        EXPECT_EQ(image.fontAdvance, (expected.advanceX + 32) / 64);
        if (code == ' ') {
            EXPECT_EQ(image.rows, 0);
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        ASSERT_EQ(image.width, expected.width);
        ASSERT_EQ(image.rows, expected.rows);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(image.rowBytes) * image.rows);
        if (bpp == 1) {
            EXPECT_EQ(image.rowBytes, std::abs(expected.pitch));
            EXPECT_EQ(bytes, expected.rawRows);
            packMonoBits(bytes, image, stored);
        } else {
            stored = bytes;
        }
        if (bpp == 8) {
            EXPECT_EQ(bytes, expected.rawRows);
        }
        EXPECT_EQ(stored.size(), static_cast<size_t>(glyphBitmapLength(image)));
        EXPECT_EQ(unpackGlyph(image, stored), expected.pixels);
        EXPECT_TRUE(paddingIsZero(image, stored));
    }
}

}  // namespace

TEST(RealFonts, LatinAndHanMatchFreeTypeAtEveryDepth) {
    const FontRun runs[] = {
        {GS_DEJAVU_SANS, 13, 32, 126},
        {GS_DEJAVU_SANS, 24, 32, 126},
        {GS_DROID_FALLBACK, 16, 0x4E00, 0x4F00},
        {GS_DROID_FALLBACK, 31, 0x4E00, 0x4E80},
    };
    for (const FontRun& run : runs)
        for (int32_t bpp : {1, 2, 4, 8}) expectLikeFreeType(run, bpp);
}

TEST(RealFonts, ColourBitmapsBecomeGrayFromTheirAlpha) {
    if (!fileExists(kEmojiFont)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    ReferenceFace reference(kEmojiFont, 109);
    ASSERT_TRUE(reference.opened());
    for (int32_t bpp : {1, 4, 8}) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        FontRenderer renderer(kEmojiFont, 109, bpp);
        ASSERT_TRUE(renderer.ready()) << renderer.failure();
        for (uint16_t code : {0x2B50, 0x263A, 0x00A9}) {
            SCOPED_TRACE("code " + std::to_string(code));
            GlyphImage image;
            std::vector<uint8_t> bytes, stored;
            ReferenceGlyph expected;
            ASSERT_TRUE(renderer.renderGlyph(code, image, bytes));
            ASSERT_TRUE(reference.loadAlpha(code, bpp, expected));
            ASSERT_EQ(image.width, expected.width);
            ASSERT_EQ(image.rows, expected.rows);
            if (bpp == 1) packMonoBits(bytes, image, stored);
            else stored = bytes;
            EXPECT_EQ(unpackGlyph(image, stored), expected.pixels);
            EXPECT_TRUE(paddingIsZero(image, stored));
        }
    }
}
