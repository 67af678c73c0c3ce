/*
 * Writes a C-array font in one pass over the letters: the bitmap array first, then the glyph
 * tables, character map, kerning, descriptor, lookups and font object. The prepare functions turn
 * a glyph into C text without touching the file, and the record callback in writeArrayFont writes
 * that text and collects the table entry. bitmapIndex ties the two together: it counts the bytes
 * the compiled array will hold, not the characters written. The tables can follow only after the
 * walk, when every offset is known. A failure ends the output early and is returned in the report.
 */
#include "writers/array_font_writer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "writers/aligned_text_blocks.h"
#include "writers/bitmap_dump.h"
#include "writers/c_names.h"
#include "writers/c_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/font_object.h"
#include "writers/format_limits.h"
#include "writers/glyph_compression.h"
#include "writers/glyph_prepare.h"
#include "writers/glyph_tables.h"
#include "writers/kern_table.h"
#include "writers/letter_walk.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/padded_rows.h"
#include "writers/text_template.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

constexpr int32_t kLargestAdvance = 0xFFF;        // 12-bit field

// The two bit fields share 32 bits, which limits a bitmap offset to 1048575 and an advance to
// 4095.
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

// Returns the first value that does not fit, looking at the offset, then the box, then the
// advance; an empty string means the entry can be built. It has to run before entryFor, whose
// casts would silently cut a value that is too large.
std::string entryMisfit(const Glyph& glyph, int64_t bitmapIndex) {
    for (std::string misfit : {bitmapIndexMisfit("the C-array format", "the 20-bit limit", glyph.image, bitmapIndex),
                               boxMisfit("C-array", glyph.image),
                               fieldMisfit("C-array", glyph.image, "advance", glyph.advance, 0, kLargestAdvance)})
        if (!misfit.empty()) return misfit;
    return {};
}

ArrayGlyphEntry entryFor(const Glyph& glyph, int64_t bitmapIndex) {
    const GlyphImage& image = glyph.image;
    ArrayGlyphEntry entry{};
    entry.bitmap_index = static_cast<uint32_t>(bitmapIndex);
    entry.adv_w = static_cast<uint32_t>(glyph.advance);
    entry.box_w = static_cast<uint8_t>(image.boxWidth);
    entry.box_h = static_cast<uint8_t>(image.rows);
    entry.ofs_x = static_cast<int8_t>(image.ofsX);
    entry.ofs_y = static_cast<int8_t>(image.ofsY);
    // Exactly four characters are copied and no terminator is added, so label must not be read as
    // a C string.
    std::copy(image.label, image.label + 4, entry.label);
    entry.code = image.code;
    return entry;
}

// The zero bytes that move the next glyph to its boundary, as the initialiser's text.
std::string paddingText(int64_t count) {
    std::string text = fillText(alignedTextBlocks().PaddingLine, {{"count", count}});
    for (int64_t i = 0; i < count; ++i) text += "0x00, ";
    return text + "\n\n";
}

void writeBitmapArrayOpen(std::FILE* cFile, const FontFacts& facts) {
    const CTextBlocks& blocks = cTextBlocks();
    std::fprintf(cFile, "%s\n", blocks.IncludeBlock.c_str());
    if (!alignedGlyphs(facts)) {
        std::fprintf(cFile, "%s\n", blocks.BitmapArrayOpen.c_str());
        return;
    }
    const AlignedTextBlocks& aligned = alignedTextBlocks();
    writeText(cFile, aligned.RowBytesBlock, {{"stride", facts.rowStride}, {"align", facts.bitmapAlign}});
    // Rows that are padded but need no address boundary keep the plain array opening.
    if (facts.bitmapAlign > 1) writeText(cFile, aligned.AlignedBitmapArrayOpen, {{"align", facts.bitmapAlign}});
    else std::fputs(blocks.BitmapArrayOpen.c_str(), cFile);
    std::fputs("\n", cFile);
}

}  // namespace

// Pads the rows into prepared.packed and makes the text from those same bytes, so the length the
// writer later counts from packed agrees with the literals it prints.
void prepareAlignedArrayGlyph(const Glyph& glyph, Prepared& prepared, int32_t rowStride) {
    prepared.text.clear();
    if (!glyph.rendered) return;
    padRows(glyph.bytes, glyph.image, rowStride, prepared.packed);
    GlyphImage padded = glyph.image;  // one line of literals per padded row
    // The width is set to the padded row length too, because the text is made from a box that
    // includes the padding: a row of 10 bytes at a stride of 4 is printed as 12.
    padded.rowBytes = paddedRowBytes(glyph.image.rowBytes, rowStride);
    padded.boxWidth = padded.rowBytes;
    appendGlyphBitmapText(prepared.text, prepared.packed.data(), padded);
}

void prepareArrayGlyph(const Glyph& glyph, Prepared& prepared) {
    prepared.text.clear();
    if (glyph.rendered) appendGlyphBitmapText(prepared.text, glyph.bytes.data(), glyph.image);
}

void prepareCompressedArrayGlyph(const Glyph& glyph, Prepared& prepared) {
    prepareCompressedGlyph(glyph, prepared);
    // An equal length is the only sign used here that the glyph is kept uncompressed, and the text
    // then has to come from glyph.bytes.
    if (prepared.packed.size() == glyph.bytes.size()) return prepareArrayGlyph(glyph, prepared);  // stored raw
    prepared.text.clear();
    appendPackedBytesText(prepared.text, prepared.packed.data(), static_cast<int32_t>(prepared.packed.size()),
                          glyph.image);
}

WalkReport writeArrayFont(std::FILE* cFile, const FontFacts& facts, const std::vector<uint16_t>& letters,
                          const GlyphStream& glyphs, const WalkProgress& progress) {
    const CTextBlocks& blocks = cTextBlocks();
    // Checked before the first write, so a failure in the generated texts leaves cFile untouched.
    if (std::string why = generatedTextsFailure(); !why.empty()) return stoppedBefore(why);
    writeBitmapArrayOpen(cFile, facts);

    std::vector<ArrayGlyphEntry> entries;
    entries.reserve(letters.size());
    int64_t bitmapIndex = 0;
    GlyphPrepare prepare = glyphPrepareFor(OutputForm::Array, facts.compress, facts.rowStride);
    auto record = [&](const Glyph& glyph, const Prepared& prepared) {
        // The limit is tested at the offset the glyph will really have: at index 10 with an
        // alignment of 4, the padding is 2 and the glyph starts at 12.
        const int64_t padding = paddingTo(bitmapIndex, facts.bitmapAlign);
        std::string misfit = entryMisfit(glyph, bitmapIndex + padding);
        // Returning here, before the padding and the entry, keeps a rejected glyph out of both the
        // array and the table.
        if (!misfit.empty()) return misfit;
        if (padding > 0) {
            std::string text = paddingText(padding);
            std::fwrite(text.data(), 1, text.size(), cFile);
            bitmapIndex += padding;
        }
        // The entry is made after the padding is counted and before the glyph's own bytes are, so
        // its index points at the first byte of the bitmap.
        entries.push_back(entryFor(glyph, bitmapIndex));
        // misfit is empty by now, which tells the walk to go on. The failed letter keeps its
        // entry, so the table still has one for each recorded letter.
        if (!glyph.rendered) return misfit;  // a failed letter has no bitmap to dump
        std::fwrite(prepared.text.data(), 1, prepared.text.size(), cFile);
        // This choice has to match the form that prepare turned into text; counting other bytes
        // would shift the index of every later glyph.
        const std::vector<uint8_t>& stored = facts.rowStride > 1 ? prepared.packed : storedBytes(glyph, prepared, facts.compress);
        bitmapIndex += static_cast<int64_t>(stored.size());
        return misfit;
    };
    WalkReport report = walkGlyphs(letters, glyphs, progress, facts.lineBox, prepare, record);
    // Set before the failure check, so a stopped walk also reports how many bytes it had reached.
    report.storedBytes = bitmapIndex;
    if (!report.failure.empty()) return report;

    std::fprintf(cFile, "%s\n", blocks.CloseBlock.c_str());
    writeGlyphTables(cFile, blocks.GlyphDscOpen, entries);
    // The ends of the list are taken as the lowest and highest letter, so letters must be in
    // ascending order and not empty.
    writeText(cFile, blocks.CmapsBlock,
              {{"first_letter", hex4(letters.front())}, {"last_letter", hex4(letters.back())}, {"letter_count", letters.size()}});
    std::fputs(blocks.CacheBlock.c_str(), cFile);
    KernTable kerning = kernTableFor(facts.kerning);
    // The kerning table goes out ahead of the descriptor, which takes its address; without kerning
    // the descriptor gets NULL and a scale of 0.
    if (!kerning.empty()) writeKernTable(cFile, kerning);
    const std::string strideField =
        alignedGlyphs(facts) ? fillText(alignedTextBlocks().FontDscStride, {{"stride", facts.rowStride}}) : std::string();
    writeText(cFile, blocks.FontDscBlock,
              {{"bpp", facts.bpp},
               {"stride_field", strideField},
               {"kern_scale", kerning.empty() ? 0 : kerning.scale},
               {"kern_dsc", kerning.empty() ? "NULL" : kerning.classes ? "&kern_classes" : "&kern_pairs"},
               {"kern_classes", kerning.classes ? 1 : 0}});
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    // Lookups for padded or aligned glyphs are written by a separate function, as the others read
    // rows without padding.
    if (alignedGlyphs(facts))
        writeAlignedArrayLookups(cFile, facts, report.largestBitmap);
    else
        writeLookups(cFile, facts, report.largestBitmap,
                     {lvgl9.ArrayLookupBlock, blocks.ArrayLookupBlock, lvgl9.PackedArrayLookupBlock,
                      blocks.PackedArrayLookupBlock, compressedTextBlocks().ArraySizeBlock});
    // The -1 stands where the external fonts pass their level.
    writeFontObject(cFile, blocks.ArrayFontObjectBlock, facts, report, -1, kerning);
    return report;
}

}  // namespace glyphsmith
