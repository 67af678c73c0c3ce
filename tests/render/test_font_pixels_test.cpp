// Exact pixels on the project's test font, whose glyphs sit on whole pixels at
// 16 px and whose embedded strikes come in every FreeType pixel mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference_glyphs.h"
#include "render/font_renderer.h"
#include "render/mono_pack.h"

using namespace glyphsmith;

namespace {

const std::string kTestFont = GS_TEST_FONT;
const int32_t kDepths[] = {1, 2, 4, 8};

struct Rendered {
    bool ok = false;
    GlyphImage image;
    std::vector<uint8_t> bytes;   // as the renderer returned them
    std::vector<uint8_t> stored;  // as a writer stores them: packed at 1 bpp
};

Rendered render(uint32_t code, uint32_t size, int32_t bpp) {
    FontRenderer renderer(kTestFont, size, bpp);
    EXPECT_TRUE(renderer.ready()) << renderer.failure();
    Rendered result;
    result.ok = renderer.renderGlyph(code, result.image, result.bytes);
    if (bpp == 1) packMonoBits(result.bytes, result.image, result.stored);
    else result.stored = result.bytes;
    return result;
}

std::vector<int> inkPixels(const std::vector<std::string>& ink, int32_t bpp) {
    std::vector<int> pixels;
    for (const std::string& row : ink)
        for (char c : row) pixels.push_back(c == '#' ? (1 << bpp) - 1 : 0);
    return pixels;
}

}  // namespace

TEST(TestFontPixels, GlyphsLandOnTheirPixelBoxesAtEveryDepth) {
    struct Case {
        uint32_t code;
        int32_t width, rows, ofsX, ofsY, fontAdvance;
        std::vector<std::string> ink;
    } cases[] = {
        {'A', 5, 3, 1, 2, 7, {"#####", "#####", "#####"}},
        {'B', 4, 4, -2, 0, 3, {"####", "####", "####", "####"}},
        {'C', 3, 6, 0, -4, 4, {"###", "###", "###", "###", "###", "###"}},
        {'F', 3, 3, 0, 0, 4, {"#.#", ".#.", "###"}},
        {'G', 4, 2, 0, 0, 5, {"####", "####"}},
        {'E', 19, 1, 0, 0, 20, {"###################"}},
        {'J', 2, 2, -5, 0, 1, {"##", "##"}},
        {'Z', 4, 6, 0, 0, 5, {"####", "#..#", "#..#", "#..#", "#..#", "####"}},  // unmapped: .notdef
    };
    for (const Case& c : cases) {
        for (int32_t bpp : kDepths) {
            SCOPED_TRACE(std::string("code ") + char(c.code) + " bpp " + std::to_string(bpp));
            Rendered r = render(c.code, 16, bpp);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.image.code, c.code);
            EXPECT_EQ(r.image.bpp, bpp);
            EXPECT_EQ(r.image.width, c.width);
            EXPECT_EQ(r.image.rows, c.rows);
            EXPECT_EQ(r.image.ofsX, c.ofsX);
            EXPECT_EQ(r.image.ofsY, c.ofsY);
            EXPECT_EQ(r.image.fontAdvance, c.fontAdvance);
            EXPECT_EQ(r.bytes.size(), static_cast<size_t>(r.image.rowBytes * r.image.rows));
            EXPECT_EQ(r.stored.size(), static_cast<size_t>(glyphBitmapLength(r.image)));
            EXPECT_EQ(unpackGlyph(r.image, r.stored), inkPixels(c.ink, bpp));
            EXPECT_TRUE(paddingIsZero(r.image, r.stored));
        }
    }
}

TEST(TestFontPixels, RowsArePaddedToWholeBytes) {
    struct Case {
        uint32_t code;
        int32_t bpp, boxWidth, rowBytes;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {'A', 4, 6, 3, {0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0}},
        {'A', 2, 8, 2, {0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0}},
        {'G', 4, 4, 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {'G', 2, 4, 1, {0xFF, 0xFF}},
        {'A', 8, 5, 5, std::vector<uint8_t>(15, 0xFF)},
        // FreeType's monochrome rows, padded to its own row length, unchanged
        {'A', 1, 5, 2, {0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00}},
        {'F', 1, 3, 2, {0xA0, 0x00, 0x40, 0x00, 0xE0, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code ") + char(c.code) + " bpp " + std::to_string(c.bpp));
        Rendered r = render(c.code, 16, c.bpp);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.image.boxWidth, c.boxWidth);
        EXPECT_EQ(r.image.rowBytes, c.rowBytes);
        EXPECT_EQ(hexBytes(r.bytes), hexBytes(c.bytes));
    }
}

// The strike glyph 'S' is a 3 x 2 embedded bitmap at 20 to 23 px, stored as
// 1-bit, 2-bit, 4-bit and 8-bit pixels; every mode comes out in the depth asked for.
TEST(TestFontPixels, EmbeddedBitmapsOfEveryPixelModeAreConverted) {
    struct Case {
        uint32_t size;
        int32_t bpp, rowBytes;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // 8-bit strike: gray 00 7F C0 / FF BF 80
        {23, 8, 3, {0x00, 0x7F, 0xC0, 0xFF, 0xBF, 0x80}},
        {23, 4, 2, {0x07, 0xC0, 0xFB, 0x80}},  // 0x7F -> 7, 0xFF -> F
        {23, 2, 1, {0x1C, 0xE8}},              // 0xC0 -> 3, 0xBF -> 2
        {23, 1, 1, {0x20, 0xE0}},              // thresholded at 0x80
        // 1-bit strike: rows 101 / 011
        {20, 1, 1, {0xA0, 0x60}},
        {20, 8, 3, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF}},
        {20, 4, 2, {0xF0, 0xF0, 0x0F, 0xF0}},
        {20, 2, 1, {0xCC, 0x3C}},
        // 2-bit strike: levels 0 1 2 / 3 2 1, scaled to 00 55 AA / FF AA 55
        {21, 8, 3, {0x00, 0x55, 0xAA, 0xFF, 0xAA, 0x55}},
        {21, 4, 2, {0x05, 0xA0, 0xFA, 0x50}},
        {21, 2, 1, {0x18, 0xE4}},
        {21, 1, 1, {0x20, 0xC0}},
        // 4-bit strike: levels 0 5 15 / 15 10 1, scaled to 00 55 FF / FF AA 11
        {22, 8, 3, {0x00, 0x55, 0xFF, 0xFF, 0xAA, 0x11}},
        {22, 4, 2, {0x05, 0xF0, 0xFA, 0x10}},
        {22, 2, 1, {0x1C, 0xE0}},
        {22, 1, 1, {0x20, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " bpp " + std::to_string(c.bpp));
        Rendered r = render('S', c.size, c.bpp);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.image.width, 3);
        EXPECT_EQ(r.image.rows, 2);
        EXPECT_EQ(r.image.rowBytes, c.rowBytes);
        EXPECT_EQ(r.image.ofsX, 1);
        EXPECT_EQ(r.image.ofsY, -1);
        EXPECT_EQ(hexBytes(r.bytes), hexBytes(c.bytes));
    }
}

// The renderer keeps no rows of the space, whatever the depth; its width is
// the glyph source's to decide.
TEST(TestFontPixels, TheSpaceHasNoRows) {
    for (int32_t bpp : {1, 2, 4, 8}) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        FontRenderer renderer(kTestFont, 24, bpp);
        GlyphImage image;
        std::vector<uint8_t> bitmap = {1, 2, 3};
        ASSERT_TRUE(renderer.renderGlyph('A', image, bitmap));
        ASSERT_TRUE(renderer.renderGlyph(' ', image, bitmap));
        EXPECT_EQ(image.code, ' ');
        EXPECT_EQ(image.label[0], ' ');
        EXPECT_EQ(image.label[1], 0);
        EXPECT_EQ(image.rows, 0);
        EXPECT_EQ(glyphBitmapLength(image), 0);
    }
}

// FreeType's monochrome rasteriser reports a contour-less glyph as one blank
// pixel; the gray one as no bitmap at all. Either way nothing is inked.
TEST(TestFontPixels, AGlyphWithoutContoursHasNoInk) {
    for (int32_t bpp : kDepths) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        FontRenderer renderer(kTestFont, 16, bpp);
        GlyphImage image;
        std::vector<uint8_t> bitmap, stored;
        ASSERT_TRUE(renderer.renderGlyph('A', image, bitmap));
        ASSERT_TRUE(renderer.renderGlyph('D', image, bitmap));
        EXPECT_EQ(image.code, 'D');
        if (bpp == 1) {
            EXPECT_LE(image.rows, 1);
            packMonoBits(bitmap, image, stored);
            EXPECT_EQ(unpackGlyph(image, stored), std::vector<int>(image.width * image.rows, 0));
        } else {
            EXPECT_EQ(image.width, 0);
            EXPECT_EQ(image.boxWidth, 0);
            EXPECT_EQ(image.rows, 0);
            EXPECT_TRUE(bitmap.empty());
        }
    }
}

// At 255 px the wide glyph's 1900 x 100 units are 302.8125 x 15.9375 pixels:
// 303 columns and 16 rows, the last column and the top row partly covered.
TEST(TestFontPixels, GlyphsWiderThan255PixelsKeepTheirFullWidth) {
    struct Case {
        int32_t bpp, boxWidth, rowBytes, storedLength;
    } cases[] = {{1, 303, 38, (303 * 16 + 7) / 8}, {2, 304, 76, 76 * 16}, {4, 304, 152, 152 * 16}, {8, 303, 303, 303 * 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bpp " + std::to_string(c.bpp));
        Rendered r = render('E', 255, c.bpp);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.image.width, 303);
        EXPECT_EQ(r.image.rows, 16);
        EXPECT_EQ(r.image.boxWidth, c.boxWidth);
        EXPECT_EQ(r.image.rowBytes, c.rowBytes);
        EXPECT_EQ(r.stored.size(), static_cast<size_t>(c.storedLength));
        EXPECT_TRUE(paddingIsZero(r.image, r.stored));
        std::vector<int> pixels = unpackGlyph(r.image, r.stored);
        int full = (1 << c.bpp) - 1;
        for (int row = 0; row < 16; ++row) {
            for (int x = 0; x < 303; ++x) {
                int pixel = pixels[row * 303 + x];
                if (row == 0 || x == 302) ASSERT_GT(pixel, 0) << "row " << row << " x " << x;
                else ASSERT_EQ(pixel, full) << "row " << row << " x " << x;
            }
        }
    }
}
