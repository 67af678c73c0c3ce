#pragma once
#include <string>

#include "base/failure.h"

namespace glyphsmith {

// The fixed texts of a C-array font whose 8 bpp rows are padded (--stride) or
// whose glyphs start at aligned addresses (--align), for LVGL 9.3 and later to
// read in place; the same file draws as a plain font under LVGL 8 and 9.2.
// Its lookups are composed with the shared parts of the other lookups:
// Lvgl9TextBlocks::AlignedArrayLookupBlock and CTextBlocks::AlignedArrayLookupBlock.
struct AlignedTextBlocks {
    std::string RowBytesBlock;           // stride align: __USER_FONT_ROW_BYTES, before everything that reads the rows
    std::string AlignedBitmapArrayOpen;  // align: glyph_bitmap[] at an align-byte boundary
    std::string PaddingLine;             // count: zero bytes that move a glyph to its boundary
    std::string FontDscStride;           // stride: the .stride line of font_dsc, LVGL 9.3 and later
    std::string StaticBitmapField;       // the .static_bitmap line of the font object, LVGL 9.3 and later
    std::string GlyphStride;             // the stride of a glyph descriptor, from its box_w
    std::string Lvgl9RowsBlock;          // the padded rows copied into the draw buffer (LVGL 9.2, and 9.3 unless asked raw)
    std::string Lvgl8RowsBlock;          // largest_bitmap buffer_bytes: LVGL 8 reads packed rows, copied unpadded
    Failure failure;                     // why the texts could not be made; empty when they were
};

const AlignedTextBlocks& alignedTextBlocks();

}  // namespace glyphsmith
