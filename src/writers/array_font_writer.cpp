#include "writers/array_font_writer.h"

#include <algorithm>
#include <string>

#include "writers/aligned_text_blocks.h"
#include "writers/c_text.h"
#include "writers/c_text_blocks.h"
#include "writers/colour_c_text.h"
#include "writers/compressed_text_blocks.h"
#include "writers/font_header.h"
#include "writers/font_object.h"
#include "writers/format_limits.h"
#include "writers/glyph_tables.h"
#include "writers/glyph_text.h"
#include "writers/kern_c_text.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/number_text.h"
#include "writers/padded_rows.h"
#include "writers/versioned_lookup.h"
#include "writers/wide_codes.h"

namespace glyphsmith {

namespace {

constexpr int32_t kLargestAdvance = 0xFFF;  // 12-bit field

Failure refusal(const FontFacts&, const std::vector<uint32_t>&) { return generatedTextsFailure(); }

BitmapLayout layout(const FontFacts& facts) {
    BitmapLayout layout;
    if (facts.rowStride > 1) layout.storage = BitmapStorage::PaddedRows;
    else if (facts.compress) layout.storage = BitmapStorage::Compressed;
    layout.rowStride = facts.rowStride;
    layout.bitmapAlign = facts.bitmapAlign;
    layout.trimmed = facts.trim || facts.compress;
    return layout;
}

// lv_font_fmt_txt_glyph_dsc_t: a 12-bit advance, 8-bit box and offsets. Its
// 20-bit bitmap index the font outgrows for its own descriptor (32 bits).
GlyphFit fits(const FontFacts&) {
    return [](const GlyphImage& image, int32_t advance, int64_t start) {
        std::string misfit = fieldMisfit("C-array", image, "bitmap index", start, 0, 0xFFFFFFFFll);
        if (misfit.empty()) misfit = boxMisfit("C-array", image);
        if (misfit.empty()) misfit = fieldMisfit("C-array", image, "advance", advance, 0, kLargestAdvance);
        return misfit;
    };
}

// The zero bytes that move the next glyph to its boundary.
void putPadding(CText& out, int64_t count) {
    std::string text = fillText(alignedTextBlocks().PaddingLine, {{"count", count}});
    for (int64_t i = 0; i < count; ++i) text.append(byteLiteral(0), kByteLiteralLength);
    out.put(text + "\n\n");
}

// One glyph's stored bitmap in the initialiser, as a worker made its text or made here.
void putGlyphBitmap(CText& out, const FontModel& model, const ModelGlyph& glyph, std::string_view made) {
    if (!made.empty()) return out.made([made](std::string& text) { text.append(made); });
    out.made([&model, &glyph](std::string& text) {
        appendStoredGlyphText(text, model.layout, glyph.image, model.bitmaps.data() + glyph.start, glyph.length);
    });
}

// The includes and the opening of glyph_bitmap[].
void putBitmapArrayOpen(CText& out, const FontFacts& facts) {
    const CTextBlocks& blocks = cTextBlocks();
    out.put(blocks.IncludeBlock + "\n");
    if (!alignedGlyphs(facts)) {
        out.put(blocks.BitmapArrayOpen + "\n");
    } else {
        const AlignedTextBlocks& aligned = alignedTextBlocks();
        out.fill(aligned.RowBytesBlock, {{"stride", facts.rowStride}, {"align", facts.bitmapAlign}});
        if (facts.bitmapAlign > 1) out.fill(aligned.AlignedBitmapArrayOpen, {{"align", facts.bitmapAlign}});
        else out.put(blocks.BitmapArrayOpen);
        out.put("\n");
    }
}

// The bitmaps of the glyphs from `first` on, each after the padding that brings it to its start.
void putGlyphBitmaps(CText& out, const FontModel& model, size_t first) {
    int64_t end = 0;  // where the glyph before ended
    if (first > 0) end = model.glyphs[first - 1].start + model.glyphs[first - 1].length;
    for (size_t i = first; i < model.glyphs.size(); ++i) {
        const ModelGlyph& glyph = model.glyphs[i];
        if (glyph.start > end) putPadding(out, glyph.start - end);
        end = glyph.start + glyph.length;
        if (glyph.rendered && !glyph.colour()) putGlyphBitmap(out, model, glyph, model.texts.of(i));  // a failed letter has no bitmap
    }
}

// A C text that widens its fixed texts' codes when the letters need it.
void widenIfNeeded(CText& out, const FontModel& model) {
    if (needsWideCodes(model.letters)) out.widenCodes();
}

// During the walk glyph_bitmap[] is written as its glyphs come, the array's
// opening first; no later glyph changes the text of one before.
void appendGlyphBitmaps(FontModel& model, FontFiles& files) {
    WrittenSoFar& soFar = files.soFar;
    {
        CText out(files.main);
        widenIfNeeded(out, model);
        if (soFar.glyphs == 0) putBitmapArrayOpen(out, model.facts);
        putGlyphBitmaps(out, model, soFar.glyphs);
        out.flush();
        soFar.bytes += out.flushedBytes();
    }
    soFar.glyphs = model.glyphs.size();
    model.texts.writtenUpTo(soFar.glyphs);
    tellWritten(files, files.main);
}

// glyph_bitmap[] but for what was written during the walk.
void putBitmapArray(CText& out, const FontModel& model, const WrittenSoFar& soFar) {
    if (soFar.glyphs == 0) putBitmapArrayOpen(out, model.facts);
    putGlyphBitmaps(out, model, soFar.glyphs);
    out.put(cTextBlocks().CloseBlock + "\n");
    putColourPixels(out, model);
}

// A bitmap starts past what LVGL's 20-bit bitmap_index reaches.
bool outgrowsLvglIndex(const FontModel& model) {
    return std::any_of(model.glyphs.begin(), model.glyphs.end(),
                       [](const ModelGlyph& glyph) { return glyph.start > kLargestLvglBitmapIndex; });
}

Failure serialise(const FontModel& model, const FontFiles& files) {
    const CTextBlocks& blocks = cTextBlocks();
    const FontFacts& facts = model.facts;
    const KernTable& kerning = model.kerning;
    CText out(files.main);
    const bool wide = needsWideCodes(model.letters);
    widenIfNeeded(out, model);
    putBitmapArray(out, model, files.soFar);
    const bool ownDescriptors = outgrowsLvglIndex(model);
    if (ownDescriptors) {
        out.put(blocks.WideGlyphDscType);
        putGlyphTables(out, blocks.Level1GlyphDscOpen, model.glyphs);
    } else {
        putGlyphTables(out, blocks.GlyphDscOpen, model.glyphs);
    }
    // range_length is 16 bits: wide codes are bounded by unicode_list's last entry instead (wide_codes.cpp).
    out.fill(blocks.CmapsBlock, {{"first_letter", hex4(model.letters.front())},
                                 {"last_letter", hex4(wide ? 0xFFFF : model.letters.back())},
                                 {"letter_count", model.letters.size()}});
    out.put(blocks.CacheBlock);
    if (!kerning.empty()) putKernTable(out, kerning);
    const std::string strideField =
        alignedGlyphs(facts) ? fillText(alignedTextBlocks().FontDscStride, {{"stride", facts.rowStride}}) : std::string();
    out.fill(blocks.FontDscBlock,
             {{"glyph_dsc", ownDescriptors ? "NULL" : "glyph_dsc"},
              {"bpp", facts.bpp},
              {"stride_field", strideField},
              {"kern_scale", kerning.empty() ? 0 : kerning.scale},
              {"kern_dsc", kerning.empty() ? "NULL" : kerning.classes ? "&kern_classes" : "&kern_pairs"},
              {"kern_classes", kerning.classes ? 1 : 0}});
    if (alignedGlyphs(facts)) {
        putAlignedArrayLookups(out, facts, model.largestUnpacked, ownDescriptors);
    } else {
        const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
        auto lookup = [ownDescriptors](const std::string& text) {
            return ownDescriptors ? readingOwnDescriptors(text) : text;
        };
        putLookups(out, facts, model.largestUnpacked,
                   {lookup(lvgl9.ArrayLookupBlock), lookup(blocks.ArrayLookupBlock), lookup(lvgl9.PackedArrayLookupBlock),
                    lookup(blocks.PackedArrayLookupBlock), lookup(compressedTextBlocks().ArraySizeBlock)});
    }
    putFontObject(out, blocks.ArrayFontObjectBlock, model, -1);
    if (files.header) writeFontHeader(files.header, facts, nullptr);
    return Failure();
}

}  // namespace

const FontForm& arrayForm() {
    static const FontForm form{refusal, layout, fits, serialise, appendGlyphBitmaps, true};
    return form;
}

}  // namespace glyphsmith
