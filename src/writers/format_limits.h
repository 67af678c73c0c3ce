#pragma once
#include <cstdint>
#include <string>

#include "render/glyph_image.h"

namespace glyphsmith {

// A one-line reason naming the letter, the field and its value when `value`
// lies outside [low, high] of the named output format; empty when it fits.
std::string fieldMisfit(const char* format, const GlyphImage& letter, const char* field, int64_t value, int64_t low,
                        int64_t high);

// The glyph fields every format stores in 8 bits: box width and height
// 0..255, offsets -128..127. The first that does not fit, or empty.
std::string boxMisfit(const char* format, const GlyphImage& letter);

// The largest bitmap_index of LVGL's lv_font_fmt_txt_glyph_dsc_t (20 bits).
constexpr int64_t kLargestLvglBitmapIndex = 0xFFFFF;

// LVGL's lv_font_fmt_txt_glyph_dsc_t indexes the bitmaps in 20 bits, in a C
// array and in a font LVGL loads alike: the reason `letter`, starting at byte
// `index`, is past it ("the glyph bitmaps outgrow `what`: ... beyond `limit` of
// 1,048,575; ..."), or empty.
// Why a colour glyph does not fit a format that stores coverage only; empty for any other glyph.
std::string colourGlyphMisfit(const char* format, const GlyphImage& letter);

std::string bitmapIndexMisfit(const char* what, const char* limit, const GlyphImage& letter, int64_t index);

}  // namespace glyphsmith
