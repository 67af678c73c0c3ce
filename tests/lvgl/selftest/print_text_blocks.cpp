// Prints every fixed text of the generated sources as JSON, name to the hex of
// its exact bytes, so the harness self-test builds its fonts from the same
// texts as glyphsmith instead of a copy of its own.
#include <cstdio>
#include <string>

#include "writers/c_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"

using namespace glyphsmith;

namespace {

void printBlock(const char* name, const std::string& bytes, bool last = false) {
    std::printf("  \"%s\": \"", name);
    for (unsigned char byte : bytes) std::printf("%02x", byte);
    std::printf("\"%s\n", last ? "" : ",");
}

}  // namespace

int main() {
    const CTextBlocks& b = cTextBlocks();
    const Lvgl9TextBlocks& v = lvgl9TextBlocks();
    std::printf("{\n");
    printBlock("IncludeBlock", b.IncludeBlock);
    printBlock("BitmapArrayOpen", b.BitmapArrayOpen);
    printBlock("GlyphDscOpen", b.GlyphDscOpen);
    printBlock("Level1GlyphDscOpen", b.Level1GlyphDscOpen);
    printBlock("GlyphDscRow", b.GlyphDscRow);
    printBlock("UnicodeListOpen", b.UnicodeListOpen);
    printBlock("UnicodeListRow", b.UnicodeListRow);
    printBlock("CloseBlock", b.CloseBlock);
    printBlock("CmapsBlock", b.CmapsBlock);
    printBlock("CacheBlock", b.CacheBlock);
    printBlock("FontDscBlock", b.FontDscBlock);
    printBlock("ArrayLookupBlock", b.ArrayLookupBlock);
    printBlock("ArrayFontObjectBlock", b.ArrayFontObjectBlock);
    printBlock("Level0TypesBlock", b.Level0TypesBlock);
    printBlock("Level1TypesBlock", b.Level1TypesBlock);
    printBlock("BinHeaderBlock", b.BinHeaderBlock);
    printBlock("BinFontObjectBlock", b.BinFontObjectBlock);
    printBlock("Level0DataBlock", b.Level0DataBlock);
    printBlock("Level0CacheSizeBlock", b.Level0CacheSizeBlock);
    printBlock("Level0CacheBlock", b.Level0CacheBlock);
    printBlock("Level0LookupBlock", b.Level0LookupBlock);
    printBlock("Level1DataBlock", b.Level1DataBlock);
    printBlock("Level1LookupBlock", b.Level1LookupBlock);
    printBlock("Lvgl9BranchOpen", v.BranchOpen);
    printBlock("Lvgl9BranchElse", v.BranchElse);
    printBlock("Lvgl9BranchClose", v.BranchClose);
    printBlock("Lvgl9GlyphHelpersBlock", v.GlyphHelpersBlock);
    printBlock("Lvgl9ArrayLookupBlock", v.ArrayLookupBlock);
    printBlock("Lvgl9Level0LookupBlock", v.Level0LookupBlock);
    printBlock("Lvgl9Level1LookupBlock", v.Level1LookupBlock, true);
    std::printf("}\n");
    return 0;
}
