#pragma once
#include <string>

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
    std::string Level0LookupBlock;
    std::string Level1LookupBlock;
};

const CTextBlocks& cTextBlocks();
