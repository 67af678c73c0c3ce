#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "writers/c_text_blocks.h"
#include "writers/row_format.h"

namespace glyphsmith {

// Writes glyph_dsc[] and unicode_list[] (with its closing 0 row) from the
// entries collected during the walk. Both the C-array and the level-1 entry
// have the fields used here. The rows are built without printf or a look-up
// by name per row (the tables are written on the writer's thread after the
// walk) and written in blocks.
template <typename Entry>
void writeGlyphTables(std::FILE* cFile, const std::string& glyphDscOpen, const std::vector<Entry>& entries) {
    using Kind = RowFormat::Kind;
    constexpr size_t kBlockBytes = size_t{1} << 16;
    const CTextBlocks& blocks = cTextBlocks();
    static const RowFormat dscRow(blocks.GlyphDscRow, {{"bitmap_index", Kind::Decimal},
                                                       {"adv_w", Kind::Decimal},
                                                       {"box_h", Kind::Decimal},
                                                       {"box_w", Kind::Decimal},
                                                       {"ofs_x", Kind::Decimal},
                                                       {"ofs_y", Kind::Decimal},
                                                       {"label", Kind::Text}});
    static const RowFormat codeRow(blocks.UnicodeListRow, {{"code", Kind::Hex4}, {"label", Kind::Text}});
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

}  // namespace glyphsmith
