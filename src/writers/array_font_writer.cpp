#include "writers/array_font_writer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "charset/letter_list.h"
#include "writers/bitmap_dump.h"
#include "writers/c_names.h"
#include "writers/c_text_blocks.h"
#include "writers/format_limits.h"
#include "writers/glyph_tables.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

constexpr int32_t kLargestBitmapIndex = 0xFFFFF;  // 20-bit field
constexpr int32_t kLargestAdvance = 0xFFF;        // 12-bit field

struct ArrayGlyphEntry {
    uint32_t bitmap_index : 20;
    uint32_t adv_w : 12;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
    char label[4];
    uint16_t code;
};

void requireIndexFits(const GlyphImage& letter, int64_t index) {
    if (index <= kLargestBitmapIndex) return;
    char reason[256];
    std::snprintf(reason, sizeof reason,
                  "the glyph bitmaps outgrow the C-array format: letter U+%04X would start at byte %lld, "
                  "beyond the 20-bit limit of 1,048,575; use -b, a smaller --size or --bpp, or fewer letters",
                  letter.code, static_cast<long long>(index));
    throw std::runtime_error(reason);
}

ArrayGlyphEntry entryFor(const WalkedLetter& letter, int64_t bitmapIndex) {
    const GlyphImage& image = letter.image;
    requireIndexFits(image, bitmapIndex);
    requireBoxFits("C-array", image, letter.ofsX, letter.ofsY);
    int32_t advance = std::max(0, letter.ofsX + image.width);  // a negative sum would wrap the 12-bit field
    requireFieldFits("C-array", image, "advance", advance, 0, kLargestAdvance);
    ArrayGlyphEntry entry{};
    entry.bitmap_index = static_cast<uint32_t>(bitmapIndex);
    entry.adv_w = static_cast<uint32_t>(advance);
    entry.box_w = static_cast<uint8_t>(image.boxWidth);
    entry.box_h = static_cast<uint8_t>(image.rows);
    entry.ofs_x = static_cast<int8_t>(letter.ofsX);
    entry.ofs_y = static_cast<int8_t>(letter.ofsY);
    std::copy(image.label, image.label + 4, entry.label);
    entry.code = image.code;
    return entry;
}

}  // namespace

bool writeArrayFont(std::string characterText, std::FILE* cFile, FontRenderer& renderer,
                    const std::string& outFileName, uint16_t buildFlags) {
    int32_t letterNum = 0;
    std::optional<std::vector<uint16_t>> letters = buildLetterList(std::move(characterText), buildFlags, letterNum);
    if (!letters || letters->empty()) return false;
    const CTextBlocks& blocks = cTextBlocks();
    std::fprintf(cFile, "%s\n", blocks.IncludeBlock.c_str());
    std::fprintf(cFile, "%s\n", blocks.BitmapArrayOpen.c_str());

    std::vector<ArrayGlyphEntry> entries;
    entries.reserve(letters->size());
    int64_t bitmapIndex = 0;
    std::string dumpBuffer;
    LineBox lineBox = walkLetters(*letters, renderer, [&](const WalkedLetter& letter) {
        entries.push_back(entryFor(letter, bitmapIndex));
        if (!letter.rendered) return;  // a failed letter has no bitmap to dump
        dumpGlyphBitmap(cFile, letter.bytes, letter.image, dumpBuffer);
        bitmapIndex += letter.length;
    });

    std::fprintf(cFile, "%s\n", blocks.CloseBlock.c_str());
    writeGlyphTables(cFile, blocks.GlyphDscOpen, entries);
    std::fprintf(cFile, blocks.CmapsBlock.c_str(), letters->front(), letters->back(), letterNum);
    std::fputs(blocks.CacheBlock.c_str(), cFile);
    std::fprintf(cFile, blocks.FontDscBlock.c_str(), renderer.bpp);
    writeVersionedLookup(cFile, lvgl9TextBlocks().ArrayLookupBlock, blocks.ArrayLookupBlock);
    std::fprintf(cFile, blocks.ArrayFontObjectBlock.c_str(), commentSafe(renderer.fontName).c_str(),
                 static_cast<int>(renderer.size), outFileName.c_str(), static_cast<int>(lineBox.lineHeight()),
                 static_cast<int>(lineBox.baseLine()));
    return true;
}

}  // namespace glyphsmith
