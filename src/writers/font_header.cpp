#include "writers/font_header.h"

#include "writers/c_text.h"
#include "writers/c_text_blocks.h"
#include "writers/number_text.h"

namespace glyphsmith {

void writeFontHeader(std::FILE* file, const FontFacts& facts, const BinImage* bin) {
    const CTextBlocks& blocks = cTextBlocks();
    std::string binLines;
    if (bin) {
        binLines = fillText(blocks.HeaderBinLines,
                            {{"object_name", facts.objectName}, {"bin_bytes", bin->bytes}, {"bin_crc", hex8(bin->crc)}});
        if (!facts.readFunction.empty())
            binLines += fillText(blocks.HeaderBinMatchesLines, {{"object_name", facts.objectName}});
    }
    CText out(file);
    // the object's own name in the guard keeps it apart from LVGL's guards and from another font's
    out.fill(blocks.HeaderFileBlock, {{"object_name", facts.objectName},
                                      {"guard", "GLYPHSMITH_FONT_" + facts.objectName + "_H"},
                                      {"bin_lines", binLines}});
}

}  // namespace glyphsmith
