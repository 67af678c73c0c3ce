#pragma once
#include <cstdint>

#include "writers/font_form.h"

namespace glyphsmith {

// LVGL's own binary font (the letters all from U+0020 up), the file
// lv_font_load (LVGL 8) and lv_binfont_create (LVGL 9) read, with a kern table
// when the font kerns. Nothing is written unless every glyph fits the format.
const FontForm& lvglBinaryForm();

// The widths of a glyph header's bit fields, in the order the loader reads
// them: advance, x and y offset, box width and height.
struct GlyphHeaderBits {
    int32_t advance = 1;
    int32_t offset = 1;  // signed
    int32_t box = 1;
    int32_t total() const { return advance + 2 * offset + 2 * box; }
};

// The narrowest fields that hold the glyphs' largest advance and box and
// their offsets from `lowestOffset` to `highestOffset`, the advance widened
// so the header is whole bytes (LVGL reads a header that is not bit by bit,
// one lv_fs_read a byte, and its bitmaps too).
GlyphHeaderBits glyphHeaderBits(int32_t largestAdvance, int32_t largestBox, int32_t lowestOffset,
                                int32_t highestOffset);

// The head's index_to_loc_format for a glyf table of `glyfBytes`: 0 (16-bit
// offsets) when they fit, 1 (32-bit) otherwise; -1 when not even 32 bits do.
int32_t locaFormatFor(uint64_t glyfBytes);

}  // namespace glyphsmith
