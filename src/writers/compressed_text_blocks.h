#pragma once
#include <string>

#include "base/failure.h"

namespace glyphsmith {

// The fixed texts only a --compress font carries (plain ASCII, made by
// joinedText() as every fixed text is). UnpackBlock is the decoder both
// LVGL majors share. The lookups that differ from an uncompressed font's
// stand beside those, in c_text_blocks.h (LVGL 8) and lvgl9_text_blocks.h.
struct CompressedTextBlocks {
    std::string DepthBlock;        // __USER_FONT_BPP, the font's depth as a constant for the decoder: bpp
    std::string UnpackBlock;       // __user_font_unpack: stored bytes to pixels, safe on damaged data
    std::string Lvgl8BufferBlock;  // LVGL 8's unpacked-glyph buffer: largest_bitmap bpp buffer_bytes
    std::string Lvgl9UnpackBlock;  // LVGL 9: stored bytes straight into the A8 draw buffer
    std::string ArraySizeBlock;    // -c: a glyph's stored length from consecutive bitmap_index values
    std::string Level1SizeBlock;   // level 1: the same, with the end offset: bitmap_end
    Failure failure;      // why the texts could not be made; empty when they were
};

const CompressedTextBlocks& compressedTextBlocks();

}  // namespace glyphsmith
