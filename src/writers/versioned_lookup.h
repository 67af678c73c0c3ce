#pragma once
#include <cstdint>
#include <string>

#include "writers/c_text.h"
#include "writers/font_facts.h"

namespace glyphsmith {

// A form's glyph lookup texts, uncompressed and compressed, for each LVGL major.
struct FormLookups {
    const std::string& lvgl9;
    const std::string& lvgl8;
    const std::string& packedLvgl9;
    const std::string& packedLvgl8;
    std::string storedSize;  // compressed: the form's stored-size helper as written; empty when it has none
};

// Writes a form's lookups for both LVGL majors: the LVGL 9 text in an
// LVGL_VERSION_MAJOR branch, the LVGL 8 text after its #else. A compressed
// font has the decoder, LVGL 8's unpack buffer (sized for `largestBitmap`
// unpacked bytes) and the stored-size helper in front, and the LVGL 9 branch
// unpacks straight into the draw buffer.
void putLookups(CText& out, const FontFacts& facts, int32_t largestBitmap, const FormLookups& form);

// The C array's lookups with --stride or --align: LVGL 9.3 and later get the
// stored rows, 9.2 a copy in its draw buffer, LVGL 8 the rows where they are or,
// padded, a copy without the padding (`largestBitmap` bytes at most); with
// `ownDescriptors` they read the font's own descriptors (readingOwnDescriptors).
void putAlignedArrayLookups(CText& out, const FontFacts& facts, int32_t largestBitmap, bool ownDescriptors);

// A C array whose bitmaps pass LVGL's 20-bit bitmap_index keeps its
// descriptors in a glyph_dsc_t of its own (a 32-bit index): `lookup` reading
// them, glyph_dsc[] itself, in place of LVGL's font_dsc.glyph_dsc.
std::string readingOwnDescriptors(std::string lookup);

}  // namespace glyphsmith
