#include <algorithm>
#include <cstdio>

#include "writers/bin_font_writer.h"
#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/glyph_tables.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

struct BinGlyphEntry {
    uint32_t bitmap_index;
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
    char label[5];
    uint16_t code;
};

BinGlyphEntry entryFor(const WalkedLetter& letter, uint32_t offset) {
    BinGlyphFields fields = binGlyphFields(letter);
    BinGlyphEntry entry{offset, fields.adv_w, fields.box_w, fields.box_h, fields.ofs_x, fields.ofs_y, {}, letter.image.code};
    std::copy(letter.image.label, letter.image.label + 4, entry.label);
    return entry;
}

}  // namespace

LineBox writeBinLevel1(const std::vector<uint16_t>& letters, std::FILE* cFile, std::FILE* binFile,
                    FontRenderer& renderer) {
    const CTextBlocks& blocks = cTextBlocks();
    std::fputs(blocks.Level1TypesBlock.c_str(), cFile);
    std::fprintf(cFile, blocks.BinHeaderBlock.c_str(), letters.front(), letters.back(), renderer.bpp);

    std::vector<BinGlyphEntry> entries;
    entries.reserve(letters.size());
    uint32_t offset = 0;
    int32_t largest = 0;
    LineBox lineBox = walkLetters(letters, renderer, [&](const WalkedLetter& letter) {
        entries.push_back(entryFor(letter, offset));
        if (letter.length > 0) std::fwrite(letter.bytes, 1, static_cast<size_t>(letter.length), binFile);
        offset += static_cast<uint32_t>(letter.length);
        largest = std::max(largest, letter.length);
    });
    writeGlyphTables(cFile, blocks.Level1GlyphDscOpen, entries);
    std::fprintf(cFile, blocks.Level1DataBlock.c_str(), std::max(largest, 1));
    writeVersionedLookup(cFile, lvgl9TextBlocks().Level1LookupBlock, blocks.Level1LookupBlock);
    return lineBox;
}

}  // namespace glyphsmith
