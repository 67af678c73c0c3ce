#pragma once
#include <string>

namespace glyphsmith {

// The fixed texts of a font with colour glyphs, shared by both LVGL majors;
// the fields each one takes are named beside it.
struct ColourTextBlocks {
    std::string PixelsOpen;   // align
    std::string ImagesBlock;  // count format bytes lvgl9_images lvgl8_images lvgl8_depth_check letters
    std::string Lvgl9Image;   // lvgl9_format width height stride data_size index code
    std::string Lvgl8Image;   // lvgl8_format width height data_size index code
    std::string Argb8888DepthCheck;
    std::string Rgb565A8DepthCheck;
    std::string LookupBlock;  // count glyph_dsc
};

const ColourTextBlocks& colourTextBlocks();

}  // namespace glyphsmith
