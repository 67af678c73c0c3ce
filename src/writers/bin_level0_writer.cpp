#include <algorithm>
#include <cstdio>
#include <vector>

#include "writers/bin_font_writer.h"
#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kRecordHeadBytes = 6;  // glyph_dsc_t
constexpr int32_t kSlotAndRecordRead = 6;  // the generated code reads a 4-byte slot and a 6-byte record
constexpr int32_t kCacheEntryBytes = 12;   // x_cache_t: a 32-bit offset, a 16-bit letter, the 6-byte record

void putLittleEndian(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void writeHeader(std::FILE* binFile, uint16_t min, uint16_t max, int32_t bpp) {
    uint8_t header[kHeaderBytes] = {};
    putLittleEndian(header, min, 2);
    putLittleEndian(header + 2, max, 2);
    header[4] = static_cast<uint8_t>(bpp);
    std::fwrite(header, 1, sizeof header, binFile);
}

}  // namespace

WalkReport writeBinLevel0(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs) {
    const CTextBlocks& blocks = cTextBlocks();
    uint16_t min = letters.front(), max = letters.back();
    std::fputs(blocks.Level0TypesBlock.c_str(), cFile);
    std::fprintf(cFile, blocks.BinHeaderBlock.c_str(), min, max, facts.bpp);
    writeHeader(binFile, min, max, facts.bpp);

    // The records follow the room left for the offset table; the table is
    // filled in as the records are written and patched in by seeking back once
    // at the end (at most 256 KiB, and no seek per letter).
    std::vector<uint8_t> table(4u * (max - min + 1u), 0);
    uint32_t recordPosition = kHeaderBytes + static_cast<uint32_t>(table.size());
    std::fseek(binFile, recordPosition, SEEK_SET);
    int32_t largest = 0;
    WalkReport report = walkGlyphs(letters, glyphs, facts.lineBox, [&](const Glyph& glyph) {
        std::string misfit;
        BinGlyphFields fields = binGlyphFields(glyph, misfit);
        if (!misfit.empty()) return misfit;
        uint8_t record[kRecordHeadBytes] = {fields.adv_w, fields.box_w, fields.box_h,
                                           static_cast<uint8_t>(fields.ofs_x), static_cast<uint8_t>(fields.ofs_y), 0};
        int32_t length = static_cast<int32_t>(glyph.bytes.size());
        std::fwrite(record, 1, sizeof record, binFile);
        if (length > 0) std::fwrite(glyph.bytes.data(), 1, static_cast<size_t>(length), binFile);
        putLittleEndian(table.data() + 4u * (glyph.image.code - min), recordPosition, 4);
        recordPosition += kRecordHeadBytes + static_cast<uint32_t>(length);
        largest = std::max(largest, length);
        return misfit;
    });
    if (!report.failure.empty()) return report;
    std::fseek(binFile, kHeaderBytes, SEEK_SET);
    std::fwrite(table.data(), 1, table.size(), binFile);
    std::fprintf(cFile, blocks.Level0DataBlock.c_str(), std::max(largest, kSlotAndRecordRead));
    std::fprintf(cFile, blocks.Level0CacheSizeBlock.c_str(), facts.cacheEntries, facts.cacheEntries * kCacheEntryBytes,
                 facts.cacheEntries);
    std::fputs(blocks.Level0CacheBlock.c_str(), cFile);
    writeVersionedLookup(cFile, lvgl9TextBlocks().Level0LookupBlock, blocks.Level0LookupBlock);
    return report;
}

}  // namespace glyphsmith
