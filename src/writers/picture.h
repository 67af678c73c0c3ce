#pragma once
#include <cstdint>
#include <vector>

#include "writers/unfilled_allocator.h"

namespace glyphsmith {

// One colour of a picture, 8 bits a channel.
struct Rgb {
    uint8_t red = 255, green = 255, blue = 255;
};

// A picture in RGB, rows top down, white where nothing was drawn.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3 bytes

    Picture() = default;
    Picture(int32_t w, int32_t h, Rgb fill = {}) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
        for (size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = fill.red;
            pixels[i + 1] = fill.green;
            pixels[i + 2] = fill.blue;
        }
    }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t* at(int32_t x, int32_t y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    const uint8_t* at(int32_t x, int32_t y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    void set(int32_t x, int32_t y, Rgb c) {
        if (!inside(x, y)) return;
        uint8_t* p = at(x, y);
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
    }
    // Covers the pixel by `coverage` (0..255) of `c`, as LVGL mixes a glyph's opacity over what is there.
    void mix(int32_t x, int32_t y, Rgb c, int32_t coverage) {
        if (!inside(x, y) || coverage <= 0) return;
        uint8_t* p = at(x, y);
        const uint8_t colour[3] = {c.red, c.green, c.blue};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>((colour[i] * coverage + p[i] * (255 - coverage) + 127) / 255);
    }
};

// A picture of palette indices, one byte a pixel, rows top down: index 0
// where nothing was drawn. The palette gives each index its colour.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t, UnfilledAllocator<uint8_t>> pixels;  // width * height indices
    std::vector<Rgb> palette;     // at most 256 colours

    IndexedPicture() = default;
    IndexedPicture(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    // Every pixel still to be written, none white yet.
    struct Unfilled {};
    IndexedPicture(int32_t w, int32_t h, Unfilled) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t* row(int32_t y) { return &pixels[size_t(y) * size_t(width)]; }
    void set(int32_t x, int32_t y, uint8_t index) {
        if (inside(x, y)) pixels[size_t(y) * size_t(width) + size_t(x)] = index;
    }
};

}  // namespace glyphsmith
