#pragma once
#include <string>

namespace glyphsmith {

// The fixed texts of the LVGL 9 branch of a generated source (plain ASCII,
// made by joinedText() as every fixed text is). A generated lookup reads:
// BranchOpen, GlyphHelpersBlock, the form's LVGL 9 lookup, BranchElse, the
// form's LVGL 8 lookup, BranchClose.
struct Lvgl9TextBlocks {
    std::string BranchOpen;
    std::string BranchElse;
    std::string BranchClose;
    std::string GlyphHelpersBlock;
    std::string ArrayLookupBlock;
    std::string Level0LookupBlock;
    std::string Level1LookupBlock;

    // --compress: the same lookups with the lines that differ in their
    // compressed form; they read through __user_font_unpack_to_a8.
    std::string PackedArrayLookupBlock;
    std::string PackedLevel0LookupBlock;
    std::string PackedLevel1LookupBlock;
    std::string failure;  // why the texts could not be made; empty when they were
};

const Lvgl9TextBlocks& lvgl9TextBlocks();

}  // namespace glyphsmith
