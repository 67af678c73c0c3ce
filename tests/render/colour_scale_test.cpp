// Scaling a colour strike's glyph to the run's size: area averaging on premultiplied colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/colour_scale.h"

using namespace glyphsmith;

namespace {

using Pixels = std::vector<uint8_t>;  // premultiplied (input) or straight (output) BGRA, rows from the top

// The result borrows the storage of `memory`, so the vector must outlive it. A pitch of 0 means
// tightly packed rows of width * 4 bytes. A negative pitch marks rows stored bottom up, and the
// buffer still points at the lowest address.
PixelSource bgraSource(uint32_t width, uint32_t rows, const Pixels& memory, int32_t pitch = 0) {
    PixelSource s;
    s.format = PixelFormat::Bgra;
    s.rows = rows;
    s.width = width;
    s.pitch = pitch != 0 ? pitch : static_cast<int32_t>(width * 4);
    s.buffer = memory.data();
    return s;
}

}  // namespace

// Each box runs from the floor of the scaled left and bottom edges to the ceiling of the right and
// top ones, with top counted upwards from the base line. A 2 x 2 glyph at left 1, top 1 and scale
// 0.5 spans 0.5 to 1.5 across and -0.5 to 0.5 up, so it takes 2 x 2 target pixels, each a quarter
// covered: 255 / 4 rounds to alpha 64.
TEST(ColourScale, BoxPlaceAndPixels) {
    const uint8_t o = 255;
    struct Case {
        std::string name;
        uint32_t width, rows;
        Pixels source;
        int32_t left, top;
        double scale;
        int32_t outWidth, outRows, outLeft, outTop;
        Pixels out;
    } cases[] = {
        {"the same size copies, place kept", 2, 1, {10, 20, 30, o, 0, 0, 0, 0}, 3, 5, 1.0,
         2, 1, 3, 5, {10, 20, 30, o, 0, 0, 0, 0}},
        {"half size averages each 2 x 2 block", 4, 2,
         {0, 0, 200, o, 0, 0, 100, o, 40, 0, 0, o, 40, 0, 0, o,
          0, 0, 100, o, 0, 0, 200, o, 80, 0, 0, o, 80, 0, 0, o},
         0, 2, 0.5, 2, 1, 0, 1, {0, 0, 150, o, 60, 0, 0, o}},
        // Straight averaging would give a dark red (128, 0, 0) at the edge.
        {"transparent pixels lend no colour", 2, 2,
         {0, 0, o, o, 0, 0, 0, 0,
          0, 0, o, o, 0, 0, 0, 0},
         0, 2, 0.5, 1, 1, 0, 1, {0, 0, o, 128}},
        {"premultiplied half-transparent red beside opaque blue", 2, 2,
         {0, 0, 128, 128, o, 0, 0, o,
          0, 0, 128, 128, o, 0, 0, o},
         0, 2, 0.5,
         1, 1, 0, 1, {170, 0, 85, 192}},
        // Shifted half a target pixel: the first and the last target pixels are half covered.
        {"a box on no pixel edge takes every pixel it touches", 2, 2,
         {0, o, 0, o, 0, o, 0, o,
          0, o, 0, o, 0, o, 0, o},
         1, 1, 0.5, 2, 2, 0, 1, {0, o, 0, 64, 0, o, 0, 64, 0, o, 0, 64, 0, o, 0, 64}},
        {"below the base line the rows go on down", 1, 2, {0, 0, o, o, o, 0, 0, o}, 0, 0, 1.0,
         1, 2, 0, 0, {0, 0, o, o, o, 0, 0, o}},
        {"double size spreads each pixel over 2 x 2", 2, 1, {0, 0, o, o, o, 0, 0, o}, 0, 1, 2.0,
         4, 2, 0, 2, {0, 0, o, o, 0, 0, o, o, o, 0, 0, o, o, 0, 0, o,
                      0, 0, o, o, 0, 0, o, o, o, 0, 0, o, o, 0, 0, o}},
        {"an empty glyph stays empty where it is", 0, 0, {}, 0, 0, 0.25, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourBitmap out;
        // Averaging comes before the division by alpha. For red (0, 0, 128, 128) beside blue (255,
        // 0, 0, 255) the means are blue 127.5, red 64 and alpha 191.5; dividing gives 127.5 * 255
        // / 191.5 = 170 and 64 * 255 / 191.5 = 85, with alpha rounded to 192.
        scaleColourBitmap(bgraSource(c.width, c.rows, c.source), c.left, c.top, c.scale, out);
        EXPECT_EQ(out.width, c.outWidth);
        EXPECT_EQ(out.rows, c.outRows);
        EXPECT_EQ(out.left, c.outLeft);
        EXPECT_EQ(out.top, c.outTop);
        EXPECT_EQ(out.bgra, c.out);
    }
}

TEST(ColourScale, ABoxOfAnyScaleCoversTheScaledSourceAndNoMore) {
    // Noto Color Emoji's strike: 136 x 128 at 109 pixels, its top 101 above the base line.
    struct Case {
        double scale;
        int32_t width, rows, left, top;
    } cases[] = {
        {16 / 109.0, 20, 19, 0, 15},   // 19.96 wide; 14.83 up to -3.96
        {24 / 109.0, 30, 29, 0, 23},   // 29.94; 22.24 .. -5.94
        {32 / 109.0, 40, 38, 0, 30},   // 39.93; 29.65 .. -7.93
        {109 / 109.0, 136, 128, 0, 101},
    };
    Pixels strike(136 * 128 * 4, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ColourBitmap out;
        scaleColourBitmap(bgraSource(136, 128, strike), 0, 101, c.scale, out);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.rows, c.rows);
        EXPECT_EQ(out.left, c.left);
        EXPECT_EQ(out.top, c.top);
        // Opaque white stays white; only the edge pixels the source covers in part lose alpha.
        EXPECT_EQ(out.bgra[((out.rows / 2) * out.width + out.width / 2) * 4 + 3], 255);
        EXPECT_EQ(out.bgra[((out.rows / 2) * out.width + out.width / 2) * 4], 255);
        // The middle row is read because the top and bottom rows may be covered only in part. At
        // 16 / 109 the source is 19.963 wide, so the last of the 20 columns is covered by 0.963
        // and its alpha is 246.
        int32_t lastAlpha = out.bgra[((out.rows / 2) * out.width + out.width - 1) * 4 + 3];
        EXPECT_EQ(lastAlpha, c.scale == 1.0 ? 255 : static_cast<int32_t>(std::lround((136 * c.scale - (out.width - 1)) * 255)));
    }
}

// With a pitch of -4 the first row in memory is the bottom one, so reading from the top starts 4
// bytes in and steps back. The pixels are opaque, where premultiplied and straight colour are
// equal, so at scale 1 the output can be compared with the input bytes.
TEST(ColourScale, RowsStoredBottomUpReadTheSame) {
    Pixels topDown = {1, 2, 3, 255, 4, 5, 6, 255};
    Pixels bottomUp = {4, 5, 6, 255, 1, 2, 3, 255};
    ColourBitmap a, b;
    scaleColourBitmap(bgraSource(1, 2, topDown), 0, 2, 1.0, a);
    scaleColourBitmap(bgraSource(1, 2, bottomUp, -4), 0, 2, 1.0, b);
    EXPECT_EQ(a.bgra, topDown);
    EXPECT_EQ(b.bgra, topDown);
}
