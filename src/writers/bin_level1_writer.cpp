#include <algorithm>
#include <cstdio>

#include "writers/bin_font_writer.h"
#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/glyph_compression.h"
#include "writers/glyph_prepare.h"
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

BinGlyphEntry entryFor(const Glyph& glyph, const BinGlyphFields& fields, uint32_t offset) {
    BinGlyphEntry entry{offset, fields.adv_w, fields.box_w, fields.box_h, fields.ofs_x, fields.ofs_y, {}, glyph.image.code};
    std::copy(glyph.image.label, glyph.image.label + 4, entry.label);
    return entry;
}

void writeLookups(std::FILE* cFile, const FontFacts& facts, int32_t largestBitmap, uint32_t end) {
    const CTextBlocks& blocks = cTextBlocks();
    if (!facts.compress) {
        writeVersionedLookup(cFile, lvgl9TextBlocks().Level1LookupBlock, blocks.Level1LookupBlock);
        return;
    }
    const CompressedTextBlocks& packed = compressedTextBlocks();
    std::fputs(packed.UnpackBlock, cFile);
    std::fprintf(cFile, packed.Lvgl8BufferBlock, largestBitmap, facts.bpp, std::max(largestBitmap, 1));
    std::fprintf(cFile, packed.Level1SizeBlock, end);
    std::string lvgl9 = std::string(packed.Lvgl9UnpackBlock) + packed.Level1Lookup9Block;
    writeVersionedLookup(cFile, lvgl9.c_str(), packed.Level1Lookup8Block);
}

}  // namespace

WalkReport writeBinLevel1(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs,
                          const WalkProgress& progress) {
    const CTextBlocks& blocks = cTextBlocks();
    std::fputs(blocks.Level1TypesBlock.c_str(), cFile);
    std::fprintf(cFile, blocks.BinHeaderBlock.c_str(), letters.front(), letters.back(), facts.bpp);

    std::vector<BinGlyphEntry> entries;
    entries.reserve(letters.size());
    uint32_t offset = 0;
    int32_t largest = 0;
    GlyphPrepare prepare = glyphPrepareFor(OutputForm::External, facts.compress);
    auto record = [&](const Glyph& glyph, const Prepared& prepared) {
        std::string misfit;
        BinGlyphFields fields = binGlyphFields(glyph, misfit);
        if (!misfit.empty()) return misfit;
        entries.push_back(entryFor(glyph, fields, offset));
        const std::vector<uint8_t>& stored = storedBytes(glyph, prepared, facts.compress);
        int32_t length = static_cast<int32_t>(stored.size());
        if (length > 0) std::fwrite(stored.data(), 1, static_cast<size_t>(length), binFile);
        offset += static_cast<uint32_t>(length);
        largest = std::max(largest, length);
        return misfit;
    };
    WalkReport report = walkGlyphs(letters, glyphs, progress, facts.lineBox, prepare, record);
    report.storedBytes = offset;
    if (!report.failure.empty()) return report;
    writeGlyphTables(cFile, blocks.Level1GlyphDscOpen, entries);
    std::fprintf(cFile, blocks.Level1DataBlock.c_str(), std::max(largest, 1));
    writeLookups(cFile, facts, report.largestBitmap, offset);
    return report;
}

}  // namespace glyphsmith
