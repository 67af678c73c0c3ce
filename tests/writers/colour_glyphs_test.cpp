// How the C array stores a colour glyph's pixels and how the pictures read them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/colour_glyphs.h"

using namespace glyphsmith;

namespace {

Glyph colourGlyph(int32_t width, int32_t rows, std::vector<uint8_t> bgra) {
    Glyph glyph;
    glyph.image.width = glyph.image.boxWidth = width;
    glyph.image.rows = rows;
    glyph.image.bpp = kColourBpp;
    glyph.image.rowBytes = width * 4;
    glyph.bytes = std::move(bgra);
    glyph.rendered = true;
    return glyph;
}

}  // namespace

// Two pixels: orange half transparent, and opaque blue.
TEST(ColourGlyphs, StoredInEachFormat) {
    const Glyph glyph = colourGlyph(2, 1, {0x10, 0x80, 0xFF, 0x80, 0xFF, 0x00, 0x00, 0xFF});
    struct Case {
        ColourFormat format;
        std::vector<uint8_t> stored;
    } cases[] = {
        {ColourFormat::Argb8888, {0x10, 0x80, 0xFF, 0x80, 0xFF, 0x00, 0x00, 0xFF}},
        // RGB565, little endian: orange 31, 32, 2 -> 0xFC02; blue 0, 0, 31 -> 0x001F; then both alphas.
        {ColourFormat::Rgb565A8, {0x02, 0xFC, 0x1F, 0x00, 0x80, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format == ColourFormat::Argb8888 ? "argb8888" : "rgb565a8");
        std::vector<uint8_t> stored = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        storeColourPixels(glyph, c.format, stored);
        EXPECT_EQ(stored, c.stored);
    }
}

// The pictures draw what LVGL 9 shows: RGB565 widened its way (31 -> 255, green 32 -> 129, 2 -> 16).
TEST(ColourGlyphs, ReadBackAsLvglWidensThem) {
    const std::vector<uint8_t> argb = {0x10, 0x80, 0xFF, 0x80, 0xFF, 0x00, 0x00, 0xFF};
    std::vector<uint8_t> back;
    readColourPixels(argb.data(), 2, 1, ColourFormat::Argb8888, back);
    EXPECT_EQ(back, argb);
    const std::vector<uint8_t> rgb565a8 = {0x02, 0xFC, 0x1F, 0x00, 0x80, 0xFF};
    readColourPixels(rgb565a8.data(), 2, 1, ColourFormat::Rgb565A8, back);
    EXPECT_EQ(back, (std::vector<uint8_t>{16, 129, 255, 0x80, 255, 0, 0, 0xFF}));
}
