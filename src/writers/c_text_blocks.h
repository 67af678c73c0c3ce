#pragma once
#include <string>

namespace glyphsmith {

// The fixed texts of the generated C sources, as the exact bytes written
// (Chinese comments in GBK). Built once, on first use.
struct CTextBlocks {
    std::string IncludeBlock;
    std::string BitmapArrayOpen;
    std::string GlyphDscOpen;
    std::string Level1GlyphDscOpen;
    std::string GlyphDscRow;
    std::string UnicodeListOpen;
    std::string UnicodeListRow;
    std::string CloseBlock;
    std::string CmapsBlock;
    std::string CacheBlock;
    std::string FontDscBlock;
    std::string ArrayLookupBlock;
    std::string ArrayFontObjectBlock;
    std::string Level0TypesBlock;
    std::string Level1TypesBlock;
    std::string BinHeaderBlock;
    std::string BinFontObjectBlock;
    std::string Level0DataBlock;    // the read buffer and __user_font_getdata, shared by LVGL 8 and 9
    std::string Level0CacheSizeBlock;
    std::string Level0CacheBlock;   // the descriptor cache and the one reader of slots and records
    std::string Level0LookupBlock;
    std::string Level1DataBlock;    // the same, the last-letter memo and binsearch
    std::string Level1LookupBlock;
    std::string failure;  // why the texts could not be converted to GBK; empty when they were
};

const CTextBlocks& cTextBlocks();

}  // namespace glyphsmith
