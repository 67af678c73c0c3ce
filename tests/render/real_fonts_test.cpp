// Letters of real fonts come out exactly as FreeType renders them, reduced to
// the depth asked for.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "reference_glyphs.h"
#include "render/font_renderer.h"
#include "render/mono_pack.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// The colour test skips itself when this file is absent; the tests on the other fonts fail without
// theirs.
const std::string kEmojiFont = GS_EMOJI_FONT;

// A collection of 10 faces in one file, so a face number is needed to choose the regional letter
// forms.
const std::string kNotoCjk = GS_NOTO_CJK;
constexpr long kNotoSimplifiedChinese = 2;  // Noto Sans CJK SC in Debian's NotoSansCJK-Regular.ttc
// Letters the Japanese and the Simplified Chinese forms draw differently.
const std::vector<uint32_t> kJapaneseAndChineseDiffer = {0x9AA8, 0x8BF4, 0x8FB9, 0x5199, 0x8FC7, 0x89D2};

struct FontRun {
    std::string path;
    uint32_t size;
    uint32_t first, last;
    long face = 0;
    Hinting hinting = Hinting::Font;
    std::vector<uint32_t> more = {};  // letters beyond first..last
};

// The flags FreeType is asked for in each mode, as its documentation names them.
int32_t referenceFlags(Hinting hinting) {
    switch (hinting) {
        case Hinting::Font: return 0;
        // The light target alone lets some FreeType drivers, such as the one for CFF outlines,
        // hint lightly by themselves; the second flag makes the auto-hinter do it for every font.
        case Hinting::Light: return FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
        case Hinting::None: return FT_LOAD_NO_HINTING;
    }
    // Reached only by a value outside the enum.
    return 0;
}

std::vector<uint32_t> codesOf(const FontRun& run) {
    std::vector<uint32_t> codes;
    // The counter is wider than the uint16_t bounds, so a run that ends at 0xFFFF would still end
    // instead of wrapping to 0.
    for (uint32_t code = run.first; code <= run.last; ++code) codes.push_back(code);
    codes.insert(codes.end(), run.more.begin(), run.more.end());
    return codes;
}

void expectLikeFreeType(const FontRun& run, int32_t bpp) {
    SCOPED_TRACE(run.path + "#" + std::to_string(run.face) + " size " + std::to_string(run.size) + " bpp " +
                 std::to_string(bpp) + " hinting " + std::to_string(static_cast<int>(run.hinting)));
    FaceLoad load{run.face == 0 ? std::nullopt : std::optional<uint64_t>(run.face), run.hinting};
    FontRenderer renderer(run.path, run.size, bpp, load);
    ASSERT_TRUE(renderer.ready()) << renderer.failure();
    ReferenceFace reference(run.path, run.size, run.face, referenceFlags(run.hinting));
    ASSERT_TRUE(reference.opened());

    GlyphImage image;
    std::vector<uint8_t> bytes, stored;
    ReferenceGlyph expected;
    for (uint32_t code : codesOf(run)) {
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_TRUE(renderer.renderGlyph(static_cast<uint32_t>(code), image, bytes));
        ASSERT_TRUE(reference.load(static_cast<uint32_t>(code), bpp, expected));
        if (run.hinting == Hinting::Font) {
            EXPECT_EQ(image.ofsX, expected.bearingX / 64);
            EXPECT_EQ(image.ofsY, (expected.bearingY - expected.height) / 64);
        } else {  // where FreeType put the bitmap
            EXPECT_EQ(image.ofsX, expected.bitmapLeft);
            EXPECT_EQ(image.ofsY, expected.bitmapTop - expected.rows);
        }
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

// --hinting light and none: FreeType's light auto-hinter and unhinted
// outlines, bit for bit, at both rasterisers (1 bpp mono, 4 bpp gray).
TEST(RealFonts, EveryHintingMatchesFreeTypeInThatMode) {
    // The font's own hinting is left out here because the test above runs it.
    for (Hinting hinting : {Hinting::Light, Hinting::None}) {
        // The six extra letters guard the choice of face: in the Latin run above all, a wrong face
        // could pass unnoticed without them.
        const FontRun runs[] = {
            {GS_DEJAVU_SANS, 13, 32, 126, 0, hinting},
            {GS_DEJAVU_SANS, 24, 32, 126, 0, hinting},
            {kNotoCjk, 16, 0x4E00, 0x4E40, kNotoSimplifiedChinese, hinting, kJapaneseAndChineseDiffer},
            {kNotoCjk, 24, 0x20, 0x7E, kNotoSimplifiedChinese, hinting, kJapaneseAndChineseDiffer},
        };
        for (const FontRun& run : runs)
            for (int32_t bpp : {1, 4}) expectLikeFreeType(run, bpp);
    }
}

// Pixels of every letter of `codes` in one font, face and mode, one after the other.
std::vector<std::vector<uint8_t>> bitmapsOf(const std::string& path, uint32_t size, FaceLoad load,
                                            const std::vector<uint32_t>& codes) {
    FontRenderer renderer(path, size, 4, load);
    EXPECT_TRUE(renderer.ready()) << renderer.failure();
    std::vector<std::vector<uint8_t>> bitmaps;
    GlyphImage image;
    std::vector<uint8_t> bytes;
    for (uint32_t code : codes) {
        EXPECT_TRUE(renderer.renderGlyph(static_cast<uint32_t>(code), image, bytes)) << code;
        bitmaps.push_back(bytes);
    }
    return bitmaps;
}

// The modes and faces are told apart: what the tests above compare could differ.
TEST(RealFonts, FacesAndHintingsDrawDifferently) {
    std::vector<uint32_t> bone = {0x9AA8};  // 骨: its inner stroke turns the other way in Japanese
    EXPECT_NE(bitmapsOf(kNotoCjk, 24, {}, bone), bitmapsOf(kNotoCjk, 24, {kNotoSimplifiedChinese}, bone));
    // Choosing face 0 must draw the same as choosing none, which is what expectLikeFreeType relies
    // on when it passes face 0 as no choice.
    EXPECT_EQ(bitmapsOf(kNotoCjk, 24, {}, bone), bitmapsOf(kNotoCjk, 24, {0}, bone));
    std::vector<uint32_t> latin;
    for (uint32_t code = 0x41; code <= 0x7A; ++code) latin.push_back(code);
    auto font = bitmapsOf(GS_DEJAVU_SANS, 13, {}, latin);
    auto light = bitmapsOf(GS_DEJAVU_SANS, 13, {std::nullopt, Hinting::Light}, latin);
    auto none = bitmapsOf(GS_DEJAVU_SANS, 13, {std::nullopt, Hinting::None}, latin);
    // One letter that differs is enough to make two lists unequal. All three pairs are compared,
    // so no mode can quietly fall back to another.
    EXPECT_NE(font, light);
    EXPECT_NE(font, none);
    EXPECT_NE(light, none);
}

// A face the file does not have leaves the renderer opened but not ready,
// its failure naming the file and its faces; the name of a chosen face shows it.
TEST(RealFonts, FaceChoice) {
    FontRenderer sc(kNotoCjk, 16, 4, {kNotoSimplifiedChinese});
    EXPECT_TRUE(sc.ready()) << sc.failure();
    EXPECT_EQ(sc.fontName(), "NotoSansCJK-Regular.ttc#2");
    EXPECT_EQ(FontRenderer(kNotoCjk, 16, 4).fontName(), "NotoSansCJK-Regular.ttc");
    struct Missing {
        std::string path;
        uint64_t face;
        std::string failure;
    } cases[] = {
        {kNotoCjk, 10, kNotoCjk + " has 10 faces (0 to 9); there is no face 10"},
        {GS_DEJAVU_SANS, 1, std::string(GS_DEJAVU_SANS) + " has 1 face (0); there is no face 1"},
        {GS_DEJAVU_SANS, 65536, std::string(GS_DEJAVU_SANS) + " has 1 face (0); there is no face 65536"},
    };
    for (const Missing& c : cases) {
        FontRenderer renderer(c.path, 16, 4, {c.face});
        EXPECT_EQ(renderer.failedStep(), FontStep::TakeFace);
        EXPECT_EQ(renderer.failure(), c.failure);
    }
}

// Noto Color Emoji has one strike, 109 pixels: at that size its glyphs are
// FreeType's own pixels, turned into straight colour, whatever the depth.
TEST(RealFonts, AColourStrikeAtItsOwnSizeKeepsFreeTypesPixels) {
    if (!fileExists(kEmojiFont)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    ReferenceFace reference(kEmojiFont, 109);
    ASSERT_TRUE(reference.opened());
    for (int32_t bpp : {1, 4, 8}) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        FontRenderer renderer(kEmojiFont, 109, bpp);
        ASSERT_TRUE(renderer.ready()) << renderer.failure();
        EXPECT_TRUE(renderer.colour());
        for (uint32_t code : {0x2B50, 0x263A, 0x00A9}) {
            SCOPED_TRACE("code " + std::to_string(code));
            GlyphImage image;
            std::vector<uint8_t> bytes;
            ReferenceGlyph expected;
            ASSERT_TRUE(renderer.renderGlyph(code, image, bytes));
            ASSERT_TRUE(reference.loadColour(code, expected));
            EXPECT_TRUE(isColourGlyph(image));
            ASSERT_EQ(image.width, expected.width);
            ASSERT_EQ(image.rows, expected.rows);
            EXPECT_EQ(image.ofsX, expected.bitmapLeft);
            EXPECT_EQ(image.ofsY, expected.bitmapTop - expected.rows);
            EXPECT_EQ(image.fontAdvance, (expected.advanceX + 32) >> 6);
            ASSERT_EQ(bytes.size(), size_t(expected.width) * expected.rows * 4);
            int wrong = 0;
            for (int y = 0; y < expected.rows; ++y)
                for (int x = 0; x < expected.width; ++x) {
                    const uint8_t* premultiplied = &expected.rawRows[size_t(y) * std::abs(expected.pitch) + x * 4];
                    const uint8_t* stored = &bytes[(size_t(y) * expected.width + x) * 4];
                    int alpha = premultiplied[3];
                    for (int c = 0; c < 3; ++c) {
                        int straight = alpha == 0 ? 0 : (premultiplied[c] * 255 + alpha / 2) / alpha;
                        if (std::abs(stored[c] - straight) > 0) ++wrong;
                    }
                    if (stored[3] != alpha) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Scaled to the run's size, a colour glyph covers the strike's box scaled,
// advances by the strike's advance scaled, and keeps its ink: the area
// average gives each channel's premultiplied sum the strike's times the
// area's scale.
TEST(RealFonts, AColourGlyphScaledToTheSizeKeepsItsPlaceAndItsInk) {
    if (!fileExists(kEmojiFont)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    ReferenceFace reference(kEmojiFont, 109);
    ASSERT_TRUE(reference.opened());
    for (uint32_t size : {16u, 24u, 32u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const double scale = size / 109.0;
        FontRenderer renderer(kEmojiFont, size, 4);
        ASSERT_TRUE(renderer.ready()) << renderer.failure();
        EXPECT_EQ(renderer.line().ascender, std::lround(101 * scale));
        EXPECT_EQ(renderer.line().descender, std::lround(27 * scale));
        for (uint32_t code : {0x2B50, 0x26A1, 0x2764}) {
            SCOPED_TRACE("code " + std::to_string(code));
            GlyphImage image;
            std::vector<uint8_t> bytes;
            ReferenceGlyph strike;
            ASSERT_TRUE(renderer.renderGlyph(code, image, bytes));
            ASSERT_TRUE(reference.loadColour(code, strike));
            const double left = strike.bitmapLeft * scale, right = (strike.bitmapLeft + strike.width) * scale;
            const double top = strike.bitmapTop * scale, bottom = (strike.bitmapTop - strike.rows) * scale;
            EXPECT_EQ(image.ofsX, std::floor(left));
            EXPECT_EQ(image.width, std::ceil(right) - std::floor(left));
            EXPECT_EQ(image.ofsY, std::floor(bottom));
            EXPECT_EQ(image.rows, std::ceil(top) - std::floor(bottom));
            EXPECT_EQ(image.fontAdvance, std::lround(strike.advanceX / 64.0 * scale));
            double strikeInk[4] = {0, 0, 0, 0}, scaledInk[4] = {0, 0, 0, 0};
            for (int y = 0; y < strike.rows; ++y)
                for (int x = 0; x < strike.width; ++x)
                    for (int c = 0; c < 4; ++c) strikeInk[c] += strike.rawRows[size_t(y) * std::abs(strike.pitch) + x * 4 + c];
            for (size_t i = 0; i < bytes.size(); i += 4)
                for (int c = 0; c < 4; ++c) scaledInk[c] += c == 3 ? bytes[i + 3] : bytes[i + c] * bytes[i + 3] / 255.0;
            const double pixels = double(image.width) * image.rows;
            for (int c = 0; c < 4; ++c) {
                SCOPED_TRACE("channel " + std::to_string(c));
                // Each stored value is off by at most half a level, colour twice over (alpha and straight colour).
                EXPECT_NEAR(scaledInk[c], strikeInk[c] * scale * scale, pixels * (c == 3 ? 0.5 : 1.0));
            }
        }
    }
}
