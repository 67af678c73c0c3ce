#include "writers/wide_codes.h"
#include "writers/bin_level0_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "writers/bin_glyph_fields.h"
#include "writers/bin_stub.h"
#include "writers/c_text.h"
#include "writers/c_text_blocks.h"
#include "writers/crc32.h"
#include "writers/font_header.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/output_bytes.h"
#include "writers/number_text.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

// x_header_t: min and max of 16 bits, or of 32 when a letter lies above U+FFFF; bpp and 3 reserved bytes.
uint32_t headerBytes(bool wide) { return wide ? 12 : 8; }
constexpr uint32_t kRecordHeadBytes = 6;  // glyph_dsc_t
constexpr int32_t kSlotAndRecordRead = 6;  // the generated code reads a 4-byte slot and a 6-byte record
constexpr int32_t kCacheEntryBytes = 12;   // x_cache_t: a 32-bit offset, a 16-bit letter, the 6-byte record
// Compressed, a record also holds its glyph's stored length (16 bits, after
// the reserved byte), so the bitmap is one read of a known size.
constexpr uint32_t kPackedRecordBytes = 8;
constexpr int32_t kPackedCacheEntryBytes = 16;  // x_cache_t with the 8-byte record, padded to 32 bits
// Records and bitmaps are gathered up to about this much and written at once:
// one call into the file a stretch instead of two a glyph.
constexpr size_t kGatheredBytes = size_t{64} << 10;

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

// The bytes of the .bin's head: its header and its offset table.
uint32_t binHeadBytes(const FontModel& model) {
    return headerBytes(needsWideCodes(model.letters)) + 4u * (model.letters.back() - model.letters.front() + 1u);
}

// The head of the .bin: the header, then the offset table of every code
// from the first letter to the last (0: no glyph); each glyph's record and
// stored bitmap follow it, in letter order.
std::vector<uint8_t> binHeadOf(const FontModel& model, const Level0Layout& layout) {
    const uint32_t min = model.letters.front(), max = model.letters.back();
    const bool wide = needsWideCodes(model.letters);
    const uint32_t kHeaderBytes = headerBytes(wide);
    const int codeBytes = wide ? 4 : 2;
    const uint32_t firstRecord = kHeaderBytes + 4u * (max - min + 1u);
    std::vector<uint8_t> head(firstRecord, 0);
    putLittleEndian(head.data(), min, codeBytes);
    putLittleEndian(head.data() + codeBytes, max, codeBytes);
    head[2 * codeBytes] = static_cast<uint8_t>(model.facts.bpp);
    uint32_t at = firstRecord;
    for (const ModelGlyph& glyph : model.glyphs) {
        putLittleEndian(head.data() + kHeaderBytes + 4u * (glyph.image.code - min), at, 4);
        at += layout.recordBytes + static_cast<uint32_t>(glyph.length);
    }
    return head;
}

// Only a --read-function stub and the header record the .bin's CRC.
bool recordsImage(const FontModel& model, const FontFiles& files) {
    return !model.facts.readFunction.empty() || files.header;
}

// The records and stored bitmaps of the glyphs after files.soFar, from
// where they were left, gathered and written a stretch at a time; their CRC
// is taken on the way.
void putRecords(const FontModel& model, FontFiles& files) {
    WrittenSoFar& soFar = files.soFar;
    const Level0Layout layout = layoutOf(model.facts);
    const bool withCrc = recordsImage(model, files);
    std::vector<uint8_t>& gathered = soFar.gathered;
    while (soFar.glyphs < model.glyphs.size()) {
        size_t end = soFar.glyphs, total = 0;
        while (end < model.glyphs.size() && total < kGatheredBytes)
            total += layout.recordBytes + static_cast<size_t>(model.glyphs[end++].length);
        gathered.resize(total);
        uint8_t* out = gathered.data();
        for (; soFar.glyphs < end; ++soFar.glyphs) {
            const ModelGlyph& glyph = model.glyphs[soFar.glyphs];
            const BinGlyphFields fields = binGlyphFieldsOf(glyph.image, glyph.advance);  // it fitted as it entered the model
            uint8_t record[kPackedRecordBytes] = {fields.adv_w, fields.box_w, fields.box_h,
                                                 static_cast<uint8_t>(fields.ofs_x), static_cast<uint8_t>(fields.ofs_y), 0};
            putLittleEndian(record + kRecordHeadBytes, static_cast<uint32_t>(glyph.length), 2);
            out = std::copy_n(record, layout.recordBytes, out);
            out = std::copy_n(model.bitmaps.data() + glyph.start, glyph.length, out);
        }
        writeBytes(files.bin, gathered.data(), total);
        if (withCrc) soFar.crc = crc32Update(soFar.crc, gathered.data(), total);
        soFar.bytes += total;
    }
}

// During the walk the records go behind the room their head will take, which
// is written last, once every offset is known.
void appendRecords(FontModel& model, FontFiles& files) {
    WrittenSoFar& soFar = files.soFar;
    if (soFar.whole) return;
    if (soFar.glyphs == 0) {
        const long firstRecord = static_cast<long>(binHeadBytes(model));
        if (std::fseek(files.bin, firstRecord, SEEK_SET) != 0) {
            soFar.whole = true;  // a .bin that cannot be written out of order is written at the end, in order
            return;
        }
    }
    putRecords(model, files);
    tellWritten(files, files.bin);
}

struct BinImageWritten {
    uint32_t bytes = 0;
    uint32_t crc = 0;
};

// The rest of the .bin: the records not yet written and the head, at the start.
BinImageWritten finishBinImage(const FontModel& model, FontFiles& files) {
    const std::vector<uint8_t> head = binHeadOf(model, layoutOf(model.facts));
    const bool withCrc = recordsImage(model, files);
    const uint32_t headCrc = withCrc ? crc32Update(0, head.data(), head.size()) : 0u;
    WrittenSoFar& soFar = files.soFar;
    if (soFar.glyphs == 0) {  // nothing written yet: all of it in order
        writeBytes(files.bin, head.data(), head.size());
        soFar.crc = headCrc;
        putRecords(model, files);
        return {static_cast<uint32_t>(head.size() + soFar.bytes), soFar.crc};
    }
    putRecords(model, files);
    std::fseek(files.bin, 0, SEEK_SET);  // it went forward once, so it goes back
    writeBytes(files.bin, head.data(), head.size());
    return {static_cast<uint32_t>(head.size() + soFar.bytes), withCrc ? crc32Combine(headCrc, soFar.crc, soFar.bytes) : 0u};
}

Failure serialise(const FontModel& model, const FontFiles& given) {
    const CTextBlocks& blocks = cTextBlocks();
    const FontFacts& facts = model.facts;
    const Level0Layout layout = layoutOf(facts);
    FontFiles files = given;
    const BinImageWritten bin = finishBinImage(model, files);

    CText out(files.main);
    const bool wide = needsWideCodes(model.letters);
    if (wide) out.widenCodes();
    putBinStubOpen(out);
    out.put(facts.compress ? blocks.PackedLevel0TypesBlock : blocks.Level0TypesBlock);
    out.fill(blocks.BinHeaderBlock, {{"first_letter", hex4(model.letters.front())},
                                     {"last_letter", hex4(model.letters.back())},
                                     {"bpp", facts.bpp}});
    const int32_t bufferBytes =
        std::max(model.largestStored, std::max(kSlotAndRecordRead, static_cast<int32_t>(layout.recordBytes)));
    const uint32_t binBytes = bin.bytes;
    const uint32_t firstRecord = headerBytes(wide) + 4u * (model.letters.back() - model.letters.front() + 1u);
    const BinImage image{binBytes, bin.crc};
    if (facts.readFunction.empty())
        out.fill(blocks.Level0DataBlock, {{"buffer_bytes", bufferBytes}});
    else
        out.fill(blocks.ReadFunctionLevel0DataBlock, readFunctionFields(facts, bufferBytes, image));
    out.fill(blocks.Level0CacheSizeBlock,
             {{"entries", facts.cacheEntries}, {"ram_bytes", facts.cacheEntries * layout.cacheEntryBytes}});
    out.fill(blocks.Level0LimitsBlock,
             {{"bin_bytes", binBytes}, {"first_record", firstRecord}, {"buffer_bytes", bufferBytes}});
    out.put(facts.compress ? blocks.PackedLevel0CacheBlock : blocks.Level0CacheBlock);
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    putLookups(out, facts, model.largestUnpacked,
               {lvgl9.Level0LookupBlock, blocks.Level0LookupBlock, lvgl9.PackedLevel0LookupBlock,
                blocks.PackedLevel0LookupBlock, std::string()});
    putBinStubClose(out, model, BinLevel::Level0);
    if (files.header) writeFontHeader(files.header, facts, &image);
    return Failure();
}

}  // namespace

const FontForm& binLevel0Form() {
    static const FontForm form{binFontRefusal, binBitmapLayout, binGlyphFit, serialise, appendRecords, false};
    return form;
}

}  // namespace glyphsmith
