/*
 * Writes a font whose .bin holds the stored bitmaps alone, with descriptors, codes and lookups in
 * the C text. appendBitmaps sends out what the model has gathered so far, and serialise sends the
 * rest before it writes the C source and any header. Both go through putBitmaps, which resumes
 * from the byte count and running CRC in files.soFar.
 */
#include "writers/wide_codes.h"
#include "writers/bin_level1_writer.h"

#include <algorithm>
#include <cstdio>

#include "writers/bin_stub.h"
#include "writers/c_text.h"
#include "writers/c_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/crc32.h"
#include "writers/font_header.h"
#include "writers/glyph_tables.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/output_bytes.h"
#include "writers/number_text.h"
#include "writers/versioned_lookup.h"

namespace glyphsmith {

namespace {

// Only a --read-function stub and the header record the .bin's CRC.
bool recordsImage(const FontModel& model, const FontFiles& files) {
    return !model.facts.readFunction.empty() || files.header;
}

// The stored bitmaps after those written already, which later glyphs leave as they are.
void putBitmaps(const FontModel& model, FontFiles& files) {
    WrittenSoFar& soFar = files.soFar;
    const uint8_t* from = model.bitmaps.data() + soFar.bytes;
    // With 100 bytes written and 160 in the model, bytes 100 to 159 go out now.
    const size_t count = model.bitmaps.size() - static_cast<size_t>(soFar.bytes);
    writeBytes(files.bin, from, count);
    if (recordsImage(model, files)) soFar.crc = crc32Update(soFar.crc, from, count);
    soFar.bytes = model.bitmaps.size();
    soFar.glyphs = model.glyphs.size();
}

void appendBitmaps(FontModel& model, FontFiles& files) {
    putBitmaps(model, files);
    tellWritten(files, files.bin);
}

// The .bin holds the stored bitmaps alone, each where its descriptor's bitmap_index says.
Failure serialise(const FontModel& model, const FontFiles& given) {
    const CTextBlocks& blocks = cTextBlocks();
    const FontFacts& facts = model.facts;
    // putBitmaps moves the progress on, which the const argument does not allow, so a copy carries
    // it.
    FontFiles files = given;
    putBitmaps(model, files);
    const uint32_t binBytes = static_cast<uint32_t>(model.bitmaps.size());

    CText out(files.main);
    // Must come before the first put, as widening applies only to text put afterwards.
    if (needsWideCodes(model.letters)) out.widenCodes();
    putBinStubOpen(out);
    out.put(blocks.Level1TypesBlock);
    // front and back need at least one letter in the model; on an empty list they are undefined.
    out.fill(blocks.BinHeaderBlock, {{"first_letter", hex4(model.letters.front())},
                                     {"last_letter", hex4(model.letters.back())},
                                     {"bpp", facts.bpp}});
    putGlyphTables(out, blocks.Level1GlyphDscOpen, model.glyphs);
    // At least 1, since a font with no stored bytes would otherwise get a buffer of length zero,
    // which standard C does not allow.
    const int32_t bufferBytes = std::max(model.largestStored, 1);
    // The CRC was taken only if recordsImage held; otherwise neither user of image below runs.
    const BinImage image{binBytes, files.soFar.crc};
    if (facts.readFunction.empty())
        out.fill(blocks.Level1DataBlock, {{"buffer_bytes", bufferBytes}});
    else
        out.fill(blocks.ReadFunctionLevel1DataBlock, readFunctionFields(facts, bufferBytes, image));
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    putLookups(out, facts, model.largestUnpacked,
               {lvgl9.Level1LookupBlock, blocks.Level1LookupBlock, lvgl9.PackedLevel1LookupBlock,
                blocks.PackedLevel1LookupBlock, fillText(compressedTextBlocks().Level1SizeBlock, {{"bitmap_end", binBytes}})});
    putBinStubClose(out, model, BinLevel::Level1);
    if (files.header) writeFontHeader(files.header, facts, &image);
    return Failure();
}

}  // namespace

const FontForm& binLevel1Form() {
    static const FontForm form{binFontRefusal, binBitmapLayout, binGlyphFit, serialise, appendBitmaps, false};
    return form;
}

}  // namespace glyphsmith
