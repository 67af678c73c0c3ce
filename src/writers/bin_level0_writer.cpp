/*
 * Writes the level 0 .bin, made of a header, an offset table and one record for each glyph,
 * together with the C code that reads it. The table comes before the records in the file but is
 * known only after them, so its room is skipped, the records are written in order, and the table
 * is filled in with one seek back. recordPosition follows the file offset throughout and ends as
 * the file's length. The largest stored glyph, also found during the walk, sets the size of the
 * read buffer in the generated code.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "writers/bin_font_writer.h"
#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/crc32.h"
#include "writers/glyph_compression.h"
#include "writers/glyph_prepare.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kRecordHeadBytes = 6;  // glyph_dsc_t
constexpr int32_t kSlotAndRecordRead = 6;  // the generated code reads a 4-byte slot and a 6-byte record
constexpr int32_t kCacheEntryBytes = 12;   // x_cache_t: a 32-bit offset, a 16-bit letter, the 6-byte record
// Compressed, a record also holds its glyph's stored length (16 bits, after
// the reserved byte), so the bitmap is one read of a known size.
constexpr uint32_t kPackedRecordBytes = 8;
// The members take 4 + 2 + 8 = 14 bytes, rounded up to 16 so the 32-bit offset stays aligned in an
// array.
constexpr int32_t kPackedCacheEntryBytes = 16;  // x_cache_t with the 8-byte record, padded to 32 bits

struct Level0Layout {
    uint32_t recordBytes;
    int32_t cacheEntryBytes;
};

Level0Layout layoutOf(const FontFacts& facts) {
    if (facts.compress) return {kPackedRecordBytes, kPackedCacheEntryBytes};
    return {kRecordHeadBytes, kCacheEntryBytes};
}

// Stores the lowest byte first whatever the host's byte order: 0x1234 in two bytes becomes 34 12.
void putLittleEndian(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes the header; its CRC-32.
uint32_t writeHeader(std::FILE* binFile, uint16_t min, uint16_t max, int32_t bpp) {
    // Only the first five bytes are set below; the last three stay zero and are still covered by
    // the CRC.
    uint8_t header[kHeaderBytes] = {};
    putLittleEndian(header, min, 2);
    putLittleEndian(header + 2, max, 2);
    header[4] = static_cast<uint8_t>(bpp);
    std::fwrite(header, 1, sizeof header, binFile);
    return crc32Update(0, header, sizeof header);
}

}  // namespace

WalkReport writeBinLevel0(std::FILE* cFile, std::FILE* binFile, const FontFacts& facts,
                          const std::vector<uint16_t>& letters, const GlyphStream& glyphs,
                          const WalkProgress& progress) {
    const CTextBlocks& blocks = cTextBlocks();
    // The table has a slot for every code from min to max, so letters must be ascending and not
    // empty.
    uint16_t min = letters.front(), max = letters.back();
    const Level0Layout layout = layoutOf(facts);
    std::fputs(facts.compress ? blocks.PackedLevel0TypesBlock.c_str() : blocks.Level0TypesBlock.c_str(), cFile);
    writeText(cFile, blocks.BinHeaderBlock, {{"first_letter", hex4(min)}, {"last_letter", hex4(max)}, {"bpp", facts.bpp}});
    uint32_t headCrc = writeHeader(binFile, min, max, facts.bpp);

    // The records follow the room left for the offset table; the table is
    // filled in as the records are written and patched in by seeking back once
    // at the end (at most 256 KiB, and no seek per letter).
    std::vector<uint8_t> table(4u * (max - min + 1u), 0);
    // For letters 0x20 to 0x7e the table has 95 slots, or 380 bytes, and the first record starts
    // at 8 + 380 = 388.
    uint32_t recordPosition = kHeaderBytes + static_cast<uint32_t>(table.size());
    std::fseek(binFile, recordPosition, SEEK_SET);
    int32_t largest = 0;
    int64_t storedTotal = 0;
    uint32_t recordsCrc = 0;
    GlyphPrepare prepare = glyphPrepareFor(OutputForm::External, facts.compress);
    auto record = [&](const Glyph& glyph, const Prepared& prepared) {
        std::string misfit;
        BinGlyphFields fields = binGlyphFields(glyph, misfit);
        // A misfit returns before any byte of the record is written or any total changes.
        if (!misfit.empty()) return misfit;
        const std::vector<uint8_t>& stored = storedBytes(glyph, prepared, facts.compress);
        int32_t length = static_cast<int32_t>(stored.size());
        uint8_t record[kPackedRecordBytes] = {fields.adv_w, fields.box_w, fields.box_h,
                                             static_cast<uint8_t>(fields.ofs_x), static_cast<uint8_t>(fields.ofs_y), 0};
        // The length goes into bytes 6 and 7. Without compression only the first 6 bytes are
        // written, so it never reaches the file.
        putLittleEndian(record + kRecordHeadBytes, static_cast<uint32_t>(length), 2);
        std::fwrite(record, 1, layout.recordBytes, binFile);
        if (length > 0) std::fwrite(stored.data(), 1, static_cast<size_t>(length), binFile);
        if (!facts.readFunction.empty()) {  // only a --read-function stub checks its .bin
            // The CRC has to take in the same bytes in the same order as the writes above.
            recordsCrc = crc32Update(recordsCrc, record, layout.recordBytes);
            recordsCrc = crc32Update(recordsCrc, stored.data(), stored.size());
        }
        // The slot gets the record's start, so this comes before recordPosition moves on. With min
        // 0x20, letter 0x41 uses slot 33, at byte 132 of the table. Codes without a letter keep 0,
        // which cannot be a record's offset because the header is there.
        putLittleEndian(table.data() + 4u * (glyph.image.code - min), recordPosition, 4);
        recordPosition += layout.recordBytes + static_cast<uint32_t>(length);
        largest = std::max(largest, length);
        storedTotal += length;
        return misfit;
    };
    WalkReport report = walkGlyphs(letters, glyphs, progress, facts.lineBox, prepare, record);
    report.storedBytes = storedTotal;
    if (!report.failure.empty()) return report;
    std::fseek(binFile, kHeaderBytes, SEEK_SET);
    std::fwrite(table.data(), 1, table.size(), binFile);
    // The buffer also has to hold the slot and the record head: if the largest glyph takes 5
    // bytes, it is 6 bytes uncompressed and 8 compressed.
    int32_t bufferBytes = std::max(largest, std::max(kSlotAndRecordRead, static_cast<int32_t>(layout.recordBytes)));
    uint32_t firstRecord = kHeaderBytes + static_cast<uint32_t>(table.size());
    if (facts.readFunction.empty()) {
        writeText(cFile, blocks.Level0DataBlock, {{"buffer_bytes", bufferBytes}});
    } else {
        // The records were summed before the table was complete, so the file's CRC is joined from
        // two parts: header with table, then records. The last argument is the length of the
        // second part, which the joining needs.
        uint32_t binCrc = crc32Combine(crc32Update(headCrc, table.data(), table.size()), recordsCrc,
                                       recordPosition - firstRecord);
        writeText(cFile, blocks.ReadFunctionLevel0DataBlock,
                  readFunctionFields(facts, bufferBytes, BinImage{recordPosition, binCrc}));
    }
    // The memory figure follows the layout: 32 entries take 384 bytes uncompressed and 512
    // compressed.
    writeText(cFile, blocks.Level0CacheSizeBlock,
              {{"entries", facts.cacheEntries}, {"ram_bytes", facts.cacheEntries * layout.cacheEntryBytes}});
    writeText(cFile, blocks.Level0LimitsBlock,
              {{"bin_bytes", recordPosition}, {"first_record", firstRecord},
               {"buffer_bytes", bufferBytes}});
    // The cache code has to match the record types chosen at the top of the function, so both
    // depend on facts.compress.
    std::fputs(facts.compress ? blocks.PackedLevel0CacheBlock.c_str() : blocks.Level0CacheBlock.c_str(), cFile);
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    writeLookups(cFile, facts, report.largestBitmap,
                 {lvgl9.Level0LookupBlock, blocks.Level0LookupBlock, lvgl9.PackedLevel0LookupBlock,
                  blocks.PackedLevel0LookupBlock, std::string()});
    return report;
}

}  // namespace glyphsmith
