#include "writers/font_object.h"

#include "writers/c_names.h"

namespace glyphsmith {

void writeFontObject(std::FILE* cFile, const std::string& block, const FontFacts& facts, const WalkReport& walk,
                     int level) {
    const LineBox& lineBox = walk.lineBox;
    for (size_t i = 1; i < facts.fontNames.size() && i < walk.lettersOfFont.size(); ++i)
        if (walk.lettersOfFont[i] > 0) std::fprintf(cFile, "//fallback font: %s\n", commentSafe(facts.fontNames[i]).c_str());
    std::string name = facts.fontNames.empty() ? std::string() : commentSafe(facts.fontNames.front());
    int lineHeight = static_cast<int>(lineBox.lineHeight()), baseLine = static_cast<int>(lineBox.baseLine());
    if (level < 0)
        std::fprintf(cFile, block.c_str(), name.c_str(), facts.size, facts.objectName.c_str(), lineHeight, baseLine);
    else
        std::fprintf(cFile, block.c_str(), name.c_str(), facts.size, level, facts.objectName.c_str(), lineHeight,
                     baseLine);
}

}  // namespace glyphsmith
