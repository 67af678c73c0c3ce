#pragma once
#include <cstdint>
#include <string>

#include "writers/picture.h"

namespace glyphsmith {

// glyphsmith's own small print for the labels and captions of its pictures,
// whatever font is converted: 3 x 5 pixel capitals, digits and a little
// punctuation, a letter it lacks shown as '?', one pixel between letters.
constexpr int32_t kSmallPrintHeight = 5;
constexpr int32_t kSmallPrintAdvance = 4;

// How wide `text` is at `scale`.
int32_t smallPrintWidth(const std::string& text, int32_t scale);

// Prints `text` with its top left corner at (x, y), each pixel scale x scale.
void printSmall(IndexedPicture& picture, const std::string& text, int32_t x, int32_t y, int32_t scale, uint8_t ink);

}  // namespace glyphsmith
