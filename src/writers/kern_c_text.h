#pragma once
#include "writers/c_text.h"
#include "writers/kern_table.h"

namespace glyphsmith {

// Writes the table's const arrays and its LVGL struct (kern_pairs or kern_classes).
void putKernTable(CText& out, const KernTable& table);

// Writes __user_font_kern(letter, next), the pixels the table moves `next`
// by, and __user_font_get_glyph_dsc_kerned, the glyph lookup the font object
// then names: the form's __user_font_get_glyph_dsc with the kerning added to
// the advance.
void putKernLookup(CText& out, const KernTable& table);

}  // namespace glyphsmith
