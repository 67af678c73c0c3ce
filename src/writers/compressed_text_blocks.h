#pragma once
#include <string>

namespace glyphsmith {

// The fixed texts a --compress font adds to or swaps into its generated
// source (plain ASCII). UnpackBlock is the decoder both LVGL majors share;
// the LVGL 8 lookups are the uncompressed ones with their bitmap line swapped
// for one that unpacks.
struct CompressedTextBlocks {
    const char* UnpackBlock;            // __user_font_unpack: stored bytes to pixels, safe on damaged data
    const char* Lvgl8BufferBlock;       // LVGL 8's unpacked-glyph buffer: %d bytes (comment), %d bpp, %d bytes
    const char* Lvgl9UnpackBlock;       // LVGL 9: stored bytes straight into the A8 draw buffer
    const char* ArraySizeBlock;         // -c: a glyph's stored length from consecutive bitmap_index values
    const char* Level1SizeBlock;        // level 1: the same, with the end offset (%u)
    const char* ArrayLookup9Block;
    const char* Level0Lookup9Block;
    const char* Level1Lookup9Block;
    std::string Level0TypesBlock;       // glyph_dsc_t with the stored length
    std::string Level0CacheBlock;       // the record read takes the stored length too
    std::string ArrayLookup8Block;
    std::string Level0Lookup8Block;
    std::string Level1Lookup8Block;
};

const CompressedTextBlocks& compressedTextBlocks();

}  // namespace glyphsmith
