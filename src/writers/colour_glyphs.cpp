/*
 * Converts glyph pixels between straight BGRA and the two stored forms. storeColourPixels and
 * readColourPixels must agree on the layout; ARGB8888 is a plain copy both ways, while RGB565A8
 * loses low colour bits but keeps alpha exact.
 */
#include "writers/colour_glyphs.h"

#include <cstddef>


namespace glyphsmith {

namespace {

// The nearest of the 32 or 64 levels a channel keeps.
uint32_t reduced(uint8_t level, uint32_t levels) { return (level * (levels - 1) + 127) / 255; }

// Red lands in the top five bits, green in the middle six, blue in the low five: pure red gives
// 0xF800, stored as 00 F8.
uint16_t rgb565(const uint8_t* bgra) {
    return static_cast<uint16_t>((reduced(bgra[2], 32) << 11) | (reduced(bgra[1], 64) << 5) | reduced(bgra[0], 32));
}

}  // namespace

void storeColourPixels(const Glyph& glyph, ColourFormat format, std::vector<uint8_t>& stored) {
    const int64_t pixels = static_cast<int64_t>(glyph.image.width) * glyph.image.rows;
    if (format == ColourFormat::Argb8888) {
        stored.assign(glyph.bytes.begin(), glyph.bytes.begin() + pixels * 4);
        return;
    }
    stored.resize(static_cast<size_t>(pixels * 3));
    for (int64_t i = 0; i < pixels; ++i) {
        const uint8_t* pixel = &glyph.bytes[static_cast<size_t>(i * 4)];
        uint16_t colour = rgb565(pixel);
        stored[static_cast<size_t>(i * 2)] = static_cast<uint8_t>(colour & 0xFF);
        stored[static_cast<size_t>(i * 2 + 1)] = static_cast<uint8_t>(colour >> 8);
        // Alpha follows all the colour pixels: for 4 pixels, colour fills bytes 0 to 7 and alpha 8
        // to 11.
        stored[static_cast<size_t>(pixels * 2 + i)] = pixel[3];
    }
}

void readColourPixels(const uint8_t* stored, int32_t width, int32_t rows, ColourFormat format, std::vector<uint8_t>& bgra) {
    const int64_t pixels = static_cast<int64_t>(width) * rows;
    if (format == ColourFormat::Argb8888) {
        bgra.assign(stored, stored + pixels * 4);
        return;
    }
    bgra.resize(static_cast<size_t>(pixels * 4));
    for (int64_t i = 0; i < pixels; ++i) {
        const uint32_t colour = stored[i * 2] | (stored[i * 2 + 1] << 8);
        uint8_t* pixel = &bgra[static_cast<size_t>(i * 4)];
        // The factors stretch 31 and 63 to exactly 255 without a division. Middle levels may
        // shift: 128 is stored as 16 and comes back as 131.
        pixel[0] = static_cast<uint8_t>(((colour & 0x1F) * 2106) >> 8);
        pixel[1] = static_cast<uint8_t>((((colour >> 5) & 0x3F) * 1037) >> 8);
        pixel[2] = static_cast<uint8_t>(((colour >> 11) * 2106) >> 8);
        pixel[3] = stored[pixels * 2 + i];
    }
}

}  // namespace glyphsmith
