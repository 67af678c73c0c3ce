/*
 * Streams the stored bytes of each glyph into the .bin while keeping its metrics and byte offset
 * in memory, then writes the C side that looks them up. The types and header can go out before the
 * walk, but the glyph tables and the read buffer wait for it, because they need the offsets and
 * the largest stored length. The record callback shares the offset, that length and the CRC with
 * the code behind the walk. A failed walk returns its report early, without the tables.
 */
#include <algorithm>
#include <cstdio>

#include "writers/bin_font_writer.h"
#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/crc32.h"
#include "writers/glyph_compression.h"
#include "writers/glyph_prepare.h"
#include "writers/glyph_tables.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"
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

// Copies four label bytes into a zeroed array of five, so the label in the entry always ends with
// a zero byte.
BinGlyphEntry entryFor(const Glyph& glyph, const BinGlyphFields& fields, uint32_t offset) {
    BinGlyphEntry entry{offset, fields.adv_w, fields.box_w, fields.box_h, fields.ofs_x, fields.ofs_y, {}, glyph.image.code};
    std::copy(glyph.image.label, glyph.image.label + 4, entry.label);
    return entry;
}

}  // namespace

// Needs at least one letter, since front() and back() become the range in the header that the
// lookups test against.
WalkReport writeBinLevel1(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs,
                          const WalkProgress& progress) {
    const CTextBlocks& blocks = cTextBlocks();
    std::fputs(blocks.Level1TypesBlock.c_str(), cFile);
    writeText(cFile, blocks.BinHeaderBlock,
              {{"first_letter", hex4(letters.front())}, {"last_letter", hex4(letters.back())}, {"bpp", facts.bpp}});

    std::vector<BinGlyphEntry> entries;
    entries.reserve(letters.size());
    uint32_t offset = 0;
    int32_t largest = 0;
    uint32_t binCrc = 0;
    GlyphPrepare prepare = glyphPrepareFor(OutputForm::External, facts.compress);
    auto record = [&](const Glyph& glyph, const Prepared& prepared) {
        std::string misfit;
        BinGlyphFields fields = binGlyphFields(glyph, misfit);
        // Leaves before the entry and the bytes are written, so the table and the .bin stay in
        // step.
        if (!misfit.empty()) return misfit;
        entries.push_back(entryFor(glyph, fields, offset));
        const std::vector<uint8_t>& stored = storedBytes(glyph, prepared, facts.compress);
        int32_t length = static_cast<int32_t>(stored.size());
        if (length > 0) std::fwrite(stored.data(), 1, static_cast<size_t>(length), binFile);
        if (!facts.readFunction.empty()) binCrc = crc32Update(binCrc, stored.data(), stored.size());  // only its stub checks
        // Glyphs of 10, 0 and 7 bytes get the offsets 0, 10 and 10, and the total ends at 17.
        offset += static_cast<uint32_t>(length);
        largest = std::max(largest, length);
        return misfit;
    };
    WalkReport report = walkGlyphs(letters, glyphs, progress, facts.lineBox, prepare, record);
    report.storedBytes = offset;
    if (!report.failure.empty()) return report;
    writeGlyphTables(cFile, blocks.Level1GlyphDscOpen, entries);
    // The buffer gets at least one byte, because C has no arrays of length zero.
    if (facts.readFunction.empty())
        writeText(cFile, blocks.Level1DataBlock, {{"buffer_bytes", std::max(largest, 1)}});
    else
        writeText(cFile, blocks.ReadFunctionLevel1DataBlock,
                  readFunctionFields(facts, std::max(largest, 1), BinImage{offset, binCrc}));
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    writeLookups(cFile, facts, report.largestBitmap,
                 {lvgl9.Level1LookupBlock, blocks.Level1LookupBlock, lvgl9.PackedLevel1LookupBlock,
                  blocks.PackedLevel1LookupBlock, fillText(compressedTextBlocks().Level1SizeBlock, {{"bitmap_end", offset}})});
    return report;
}

}  // namespace glyphsmith
