/*
 * Writes the glyph lookup code of a generated C font, choosing text blocks by whether the font is
 * compressed, aligned or padded. Both public functions end in writeBranches(), which puts the LVGL
 * 9 and LVGL 8 texts into one conditional. Whatever both branches share has to be written before
 * that call.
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

void writeBranches(std::FILE* cFile, const FontFacts& facts, const std::string& lvgl9Helper,
                   const std::string& lvgl9Lookup, const std::string& lvgl8Lookup) {
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    // The aligned rows are copied, never unpacked: their fonts leave the unpacking out.
    const std::string helpers =
        alignedGlyphs(facts) ? fillText(lvgl9.FillDscBlock, {{"glyph_stride", alignedTextBlocks().GlyphStride}})
                             : fillText(lvgl9.GlyphHelpersBlock, {{"glyph_stride", "0"}});
    // The order is the order in the C file: helpers stand before the lookup that follows them, and
    // the LVGL 8 text comes after the else.
    for (const std::string* text : {&lvgl9.BranchOpen, &helpers, &lvgl9Helper, &lvgl9Lookup,
                                    &lvgl9.BranchElse, &lvgl8Lookup, &lvgl9.BranchClose})
        std::fwrite(text->data(), 1, text->size(), cFile);
}

}  // namespace

void writeLookups(std::FILE* cFile, const FontFacts& facts, int32_t largestBitmap, const FormLookups& form) {
    // An uncompressed font needs no extra LVGL 9 helper, so an empty one is passed.
    if (!facts.compress) return writeBranches(cFile, facts, std::string(), form.lvgl9, form.lvgl8);
    const CompressedTextBlocks& packed = compressedTextBlocks();
    std::fputs(packed.UnpackBlock.c_str(), cFile);
    // The buffer gets at least one byte even when no glyph has a bitmap, since standard C has no
    // arrays of length zero.
    writeText(cFile, packed.Lvgl8BufferBlock,
              {{"largest_bitmap", largestBitmap}, {"bpp", facts.bpp}, {"buffer_bytes", std::max(largestBitmap, 1)}});
    std::fputs(form.storedSize.c_str(), cFile);
    writeBranches(cFile, facts, packed.Lvgl9UnpackBlock, form.packedLvgl9, form.packedLvgl8);
}

void writeAlignedArrayLookups(std::FILE* cFile, const FontFacts& facts, int32_t largestBitmap) {
    const AlignedTextBlocks& aligned = alignedTextBlocks();
    std::string lvgl8 = cTextBlocks().ArrayLookupBlock;  // unpadded rows: LVGL 8 reads them where they are
    // With a stride of 1 there is no padding to remove, so no row copy or buffer is written.
    if (facts.rowStride > 1)
        lvgl8 = fillText(aligned.Lvgl8RowsBlock, {{"largest_bitmap", largestBitmap}, {"buffer_bytes", std::max(largestBitmap, 1)}}) +
                cTextBlocks().AlignedArrayLookupBlock;
    writeBranches(cFile, facts, aligned.Lvgl9RowsBlock, lvgl9TextBlocks().AlignedArrayLookupBlock, lvgl8);
}

}  // namespace glyphsmith
