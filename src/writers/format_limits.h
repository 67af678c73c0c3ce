#pragma once
#include <cstdint>

#include "render/glyph_image.h"

namespace glyphsmith {

// Throws a one-line reason naming the letter, the field and its value when
// `value` lies outside [low, high] of the named output format.
void requireFieldFits(const char* format, const GlyphImage& letter, const char* field, int64_t value,
                      int64_t low, int64_t high);

// The glyph fields every format stores in 8 bits: box width and height
// 0..255, offsets -128..127.
void requireBoxFits(const char* format, const GlyphImage& letter, int32_t ofsX, int32_t ofsY);

}  // namespace glyphsmith
