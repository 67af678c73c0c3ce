#pragma once

namespace glyphsmith {

// The fixed texts of the LVGL 9 branch of a generated source (plain ASCII).
// A generated lookup reads: BranchOpen, GlyphHelpersBlock, the form's LVGL 9
// lookup, BranchElse, the form's LVGL 8 lookup, BranchClose.
struct Lvgl9TextBlocks {
    const char* BranchOpen;
    const char* BranchElse;
    const char* BranchClose;
    const char* GlyphHelpersBlock;
    const char* ArrayLookupBlock;
    const char* Level0LookupBlock;
    const char* Level1LookupBlock;
};

const Lvgl9TextBlocks& lvgl9TextBlocks();

}  // namespace glyphsmith
