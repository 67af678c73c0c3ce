#pragma once
#include <string>

#include "base/failure.h"

namespace glyphsmith {

// The fixed texts of the LVGL 9 branch of a generated source (plain ASCII,
// made by joinedText() as every fixed text is). A generated lookup reads:
// BranchOpen, GlyphHelpersBlock, the form's LVGL 9 lookup, BranchElse, the
// form's LVGL 8 lookup, BranchClose.
struct Lvgl9TextBlocks {
    std::string BranchOpen;
    std::string BranchElse;
    std::string BranchClose;
    std::string GlyphHelpersBlock;  // glyph_stride: the stride of a glyph descriptor in LVGL 9.3 and later
    std::string FillDscBlock;       // glyph_stride: GlyphHelpersBlock's descriptor part alone, for a form that unpacks nothing
    std::string ArrayLookupBlock;
    std::string Level0LookupBlock;
    std::string Level1LookupBlock;

    // --compress: the same lookups with the lines that differ in their
    // compressed form; they read through __user_font_unpack_to_a8.
    std::string PackedArrayLookupBlock;
    std::string PackedLevel0LookupBlock;
    std::string PackedLevel1LookupBlock;

    // --stride, --align: the C array's lookup that hands out the stored rows (aligned_text_blocks.h).
    std::string AlignedArrayLookupBlock;
    Failure failure;      // why the texts could not be made; empty when they were
};

const Lvgl9TextBlocks& lvgl9TextBlocks();

}  // namespace glyphsmith
