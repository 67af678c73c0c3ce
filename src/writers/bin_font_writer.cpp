#include "writers/bin_font_writer.h"

#include <optional>

#include "charset/letter_list.h"
#include "writers/c_names.h"
#include "writers/c_text_blocks.h"

namespace glyphsmith {

bool writeBinFont(std::string characterText, std::FILE* cFile, std::FILE* binFile,
                  FontRenderer& renderer, const std::string& outFileName, uint16_t buildFlags,
                  int32_t cacheEntries) {
    int32_t letterNum = 0;
    std::optional<std::vector<uint16_t>> letters = buildLetterList(std::move(characterText), buildFlags, letterNum);
    if (!letters || letters->empty()) return false;
    const CTextBlocks& blocks = cTextBlocks();
    std::fprintf(cFile, "%s\n", blocks.IncludeBlock.c_str());
    int level = buildFlags / 4096 - 1;
    LineBox lineBox = level == 0 ? writeBinLevel0(*letters, cFile, binFile, renderer, cacheEntries)
                                 : writeBinLevel1(*letters, cFile, binFile, renderer);
    std::fprintf(cFile, blocks.BinFontObjectBlock.c_str(), commentSafe(renderer.fontName).c_str(),
                 static_cast<int>(renderer.size), level, outFileName.c_str(), static_cast<int>(lineBox.lineHeight()),
                 static_cast<int>(lineBox.baseLine()));
    return true;
}

}  // namespace glyphsmith
