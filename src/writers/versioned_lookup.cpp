/*
 * Assembles the glyph lookup code of a generated font for two LVGL majors. putLookups and
 * putAlignedArrayLookups choose the texts that suit the font, and both hand them to putBranches,
 * which writes the version branch around them. Whatever both branches share, such as the decoder,
 * has to go out before putBranches is called.
 */
#include "writers/versioned_lookup.h"

#include <algorithm>

#include "writers/aligned_text_blocks.h"
#include "writers/c_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"

namespace glyphsmith {

namespace {

void putBranches(CText& out, const FontFacts& facts, const std::string& lvgl9Helper,
                   const std::string& lvgl9Lookup, const std::string& lvgl8Lookup) {
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    // The aligned rows are copied, never unpacked: their fonts leave the unpacking out.
    const std::string helpers =
        alignedGlyphs(facts) ? fillText(lvgl9.FillDscBlock, {{"glyph_stride", alignedTextBlocks().GlyphStride}})
                             : fillText(lvgl9.GlyphHelpersBlock, {{"glyph_stride", "0"}});
    // The order is that of the C source: each helper stands before the LVGL 9 lookup, and the LVGL
    // 8 lookup comes after the else.
    for (const std::string* text : {&lvgl9.BranchOpen, &helpers, &lvgl9Helper, &lvgl9Lookup,
                                    &lvgl9.BranchElse, &lvgl8Lookup, &lvgl9.BranchClose})
        out.put(*text);
}

}  // namespace

void putLookups(CText& out, const FontFacts& facts, int32_t largestBitmap, const FormLookups& form) {
    if (!facts.compress) return putBranches(out, facts, std::string(), form.lvgl9, form.lvgl8);
    const CompressedTextBlocks& packed = compressedTextBlocks();
    out.fill(packed.DepthBlock, {{"bpp", facts.bpp}});
    out.put(packed.UnpackBlock);
    // The buffer gets at least 1 byte, because standard C has no arrays of length 0, and a font of
    // blank glyphs can have a largest bitmap of 0.
    out.fill(packed.Lvgl8BufferBlock,
              {{"largest_bitmap", largestBitmap}, {"bpp", facts.bpp}, {"buffer_bytes", std::max(largestBitmap, 1)}});
    out.put(form.storedSize);
    putBranches(out, facts, packed.Lvgl9UnpackBlock, form.packedLvgl9, form.packedLvgl8);
}

void putAlignedArrayLookups(CText& out, const FontFacts& facts, int32_t largestBitmap, bool ownDescriptors) {
    const AlignedTextBlocks& aligned = alignedTextBlocks();
    std::string lvgl8 = cTextBlocks().ArrayLookupBlock;  // unpadded rows: LVGL 8 reads them where they are
    // Padded rows need a copying helper in front of a different lookup, so both replace the
    // default text together.
    if (facts.rowStride > 1)
        lvgl8 = fillText(aligned.Lvgl8RowsBlock, {{"largest_bitmap", largestBitmap}, {"buffer_bytes", std::max(largestBitmap, 1)}}) +
                cTextBlocks().AlignedArrayLookupBlock;
    std::string lvgl9 = lvgl9TextBlocks().AlignedArrayLookupBlock;
    if (ownDescriptors) {
        lvgl8 = readingOwnDescriptors(lvgl8);
        lvgl9 = readingOwnDescriptors(lvgl9);
    }
    putBranches(out, facts, aligned.Lvgl9RowsBlock, lvgl9, lvgl8);
}

std::string readingOwnDescriptors(std::string lookup) {
    auto replaceAll = [&lookup](const std::string& from, const std::string& to) {
        // The search resumes after the text just written, so a replacement is never scanned again.
        // "fdsc->glyph_dsc[i]" becomes "glyph_dsc[i]".
        for (size_t at = lookup.find(from); at != std::string::npos; at = lookup.find(from, at + to.size()))
            lookup.replace(at, from.size(), to);
    };
    replaceAll("const lv_font_fmt_txt_glyph_dsc_t *", "const glyph_dsc_t *");
    replaceAll("fdsc->glyph_dsc[", "glyph_dsc[");
    return lookup;
}

}  // namespace glyphsmith
