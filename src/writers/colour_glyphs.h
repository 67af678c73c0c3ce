#pragma once
#include <cstdint>
#include <vector>

#include "render/glyph.h"

namespace glyphsmith {

// How colour glyphs are stored (--color-format): four bytes a pixel (blue,
// green, red, alpha), or a plane of RGB565 pixels (two bytes each, little
// endian) followed by a plane of alpha bytes.
enum class ColourFormat { Argb8888, Rgb565A8 };

// The colour glyph's pixels (straight BGRA, as the renderer gives them) as `format` stores them.
void storeColourPixels(const Glyph& glyph, ColourFormat format, std::vector<uint8_t>& stored);

// The pixels of a colour image `width` x `rows` as `format` stored them,
// back in straight BGRA (RGB565 widened as LVGL 9 widens it to 8 bits a channel).
void readColourPixels(const uint8_t* stored, int32_t width, int32_t rows, ColourFormat format, std::vector<uint8_t>& bgra);

// Colour images start at this boundary in their pixels' array, which starts
// at one too: LVGL reads their RGB565 planes by halfwords.
constexpr int32_t kColourImageAlign = 4;

}  // namespace glyphsmith
