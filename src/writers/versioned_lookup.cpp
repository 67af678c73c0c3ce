#include "writers/versioned_lookup.h"

#include "writers/lvgl9_text_blocks.h"

namespace glyphsmith {

void writeVersionedLookup(std::FILE* cFile, const char* lvgl9Lookup, const std::string& lvgl8Lookup) {
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    std::fputs(lvgl9.BranchOpen, cFile);
    std::fputs(lvgl9.GlyphHelpersBlock, cFile);
    std::fputs(lvgl9Lookup, cFile);
    std::fputs(lvgl9.BranchElse, cFile);
    std::fputs(lvgl8Lookup.c_str(), cFile);
    std::fputs(lvgl9.BranchClose, cFile);
}

}  // namespace glyphsmith
