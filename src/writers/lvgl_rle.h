#pragma once
#include <cstdint>
#include <vector>

namespace glyphsmith {

// LVGL's own glyph compression, as lv_font_fmt_txt.c decodes a font whose
// bitmap_format is LV_FONT_FMT_TXT_COMPRESSED (with LV_USE_FONT_COMPRESSED).
// Each row after the first is stored XORed with the row above (the
// prefilter); the pixels, bpp bits each, then run through LVGL's repeat code:
// a literal pixel equal to the one before starts a repeat, in which each 1
// bit is one more of that pixel and a 0 bit ends it with a literal; the 11th 1
// bit is followed by a 6-bit count C: C - 1 more of the pixel, then a literal.
// The stream ends with a zero byte, since LVGL's reader looks one byte ahead.
std::vector<uint8_t> compressLvglRle(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp);
// The same into `out`, whose storage is reused from glyph to glyph.
void compressLvglRleInto(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp, std::vector<uint8_t>& out);

// Whether LVGL decodes its compression at `bpp`: LVGL 9 only at 2 and 4 bpp
// (and 3), so a font at 1 or 8 bpp is stored plain.
bool lvglDecodesCompressed(int32_t bpp);

}  // namespace glyphsmith
