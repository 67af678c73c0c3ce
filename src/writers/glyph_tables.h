#pragma once
#include <cstdio>
#include <vector>

#include "writers/c_text_blocks.h"

namespace glyphsmith {

// Writes glyph_dsc[] and unicode_list[] (with its closing 0 row) from the
// entries collected during the walk. Both the C-array and the level-1 entry
// have the fields used here.
template <typename Entry>
void writeGlyphTables(std::FILE* cFile, const std::string& glyphDscOpen, const std::vector<Entry>& entries) {
    const CTextBlocks& blocks = cTextBlocks();
    std::fputs(glyphDscOpen.c_str(), cFile);
    for (const Entry& e : entries)
        std::fprintf(cFile, blocks.GlyphDscRow.c_str(), static_cast<int>(e.bitmap_index), static_cast<int>(e.adv_w),
                     static_cast<int>(e.box_h), static_cast<int>(e.box_w), static_cast<int>(e.ofs_x),
                     static_cast<int>(e.ofs_y), e.label);
    std::fputs(blocks.CloseBlock.c_str(), cFile);
    std::fputs(blocks.UnicodeListOpen.c_str(), cFile);
    for (const Entry& e : entries) std::fprintf(cFile, blocks.UnicodeListRow.c_str(), e.code, e.label);
    std::fprintf(cFile, blocks.UnicodeListRow.c_str(), 0, "list end");
    std::fputs(blocks.CloseBlock.c_str(), cFile);
}

}  // namespace glyphsmith
