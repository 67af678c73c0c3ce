#include "writers/versioned_lookup.h"

#include <algorithm>

#include "writers/compressed_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"

namespace glyphsmith {

namespace {

void writeBranches(std::FILE* cFile, const std::string& lvgl9Helper, const std::string& lvgl9Lookup,
                   const std::string& lvgl8Lookup) {
    const Lvgl9TextBlocks& lvgl9 = lvgl9TextBlocks();
    for (const std::string* text : {&lvgl9.BranchOpen, &lvgl9.GlyphHelpersBlock, &lvgl9Helper, &lvgl9Lookup,
                                    &lvgl9.BranchElse, &lvgl8Lookup, &lvgl9.BranchClose})
        std::fwrite(text->data(), 1, text->size(), cFile);
}

}  // namespace

void writeLookups(std::FILE* cFile, const FontFacts& facts, int32_t largestBitmap, const FormLookups& form) {
    if (!facts.compress) return writeBranches(cFile, std::string(), form.lvgl9, form.lvgl8);
    const CompressedTextBlocks& packed = compressedTextBlocks();
    std::fputs(packed.UnpackBlock.c_str(), cFile);
    writeText(cFile, packed.Lvgl8BufferBlock,
              {{"largest_bitmap", largestBitmap}, {"bpp", facts.bpp}, {"buffer_bytes", std::max(largestBitmap, 1)}});
    std::fputs(form.storedSize.c_str(), cFile);
    writeBranches(cFile, packed.Lvgl9UnpackBlock, form.packedLvgl9, form.packedLvgl8);
}

}  // namespace glyphsmith
