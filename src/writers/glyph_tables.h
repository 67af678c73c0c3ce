#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "writers/c_text_blocks.h"
#include "writers/row_format.h"

namespace glyphsmith {

// The same rows as the printf calls of writeGlyphTables make, built without
// printf (the tables are written on the writer's thread after the walk) and
// written in blocks.
template <typename Entry>
void writeGlyphTablesByHand(std::FILE* cFile, const std::string& glyphDscOpen, const std::vector<Entry>& entries,
                            const RowFormat& dscRow, const RowFormat& codeRow) {
    constexpr size_t kBlockBytes = size_t{1} << 16;
    const CTextBlocks& blocks = cTextBlocks();
    std::string text = glyphDscOpen;
    auto flushIfFull = [&] {
        if (text.size() < kBlockBytes) return;
        std::fwrite(text.data(), 1, text.size(), cFile);
        text.clear();
    };
    for (const Entry& e : entries) {
        const RowValue values[7] = {{static_cast<int>(e.bitmap_index)}, {static_cast<int>(e.adv_w)},
                                    {static_cast<int>(e.box_h)},        {static_cast<int>(e.box_w)},
                                    {static_cast<int>(e.ofs_x)},        {static_cast<int>(e.ofs_y)},
                                    {0, e.label}};
        appendRow(text, dscRow, values);
        flushIfFull();
    }
    text += blocks.CloseBlock;
    text += blocks.UnicodeListOpen;
    for (const Entry& e : entries) {
        const RowValue values[2] = {{static_cast<int64_t>(e.code)}, {0, e.label}};
        appendRow(text, codeRow, values);
        flushIfFull();
    }
    const RowValue end[2] = {{0}, {0, "list end"}};
    appendRow(text, codeRow, end);
    text += blocks.CloseBlock;
    std::fwrite(text.data(), 1, text.size(), cFile);
}

// Writes glyph_dsc[] and unicode_list[] (with its closing 0 row) from the
// entries collected during the walk. Both the C-array and the level-1 entry
// have the fields used here.
template <typename Entry>
void writeGlyphTables(std::FILE* cFile, const std::string& glyphDscOpen, const std::vector<Entry>& entries) {
    const CTextBlocks& blocks = cTextBlocks();
    static const RowFormat dscRow(blocks.GlyphDscRow), codeRow(blocks.UnicodeListRow);
    if (dscRow.usable && dscRow.fields.size() == 7 && codeRow.usable && codeRow.fields.size() == 2)
        return writeGlyphTablesByHand(cFile, glyphDscOpen, entries, dscRow, codeRow);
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
