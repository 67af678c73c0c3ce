/*
 * Writes the parts of an external font's C file that both levels share and leaves the level's own
 * code and the .bin to writeBinLevel0 or writeBinLevel1. The includes go first, while kerning and
 * the font object wait for the level writer, whose report the font object needs. A failed report
 * is returned at once, which leaves the C file without a font object.
 */
#include "writers/bin_font_writer.h"

#include <cstdio>

#include "writers/c_text_blocks.h"
#include "writers/font_object.h"
#include "writers/kern_table.h"

namespace glyphsmith {

std::vector<TextField> readFunctionFields(const FontFacts& facts, int32_t bufferBytes, const BinImage& image) {
    // Eight hex digits and the terminator: a CRC of 0x1f becomes 0000001f.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", image.crc);
    return {{"buffer_bytes", bufferBytes}, {"read_function", facts.readFunction}, {"bin_bytes", image.bytes},
            {"bin_crc", crc}, {"object_name", facts.objectName}};
}

WalkReport writeBinFont(std::FILE* cFile, std::FILE* binFile, BinLevel level, const FontFacts& facts,
                        const std::vector<uint16_t>& letters, const GlyphStream& glyphs, const WalkProgress& progress) {
    const CTextBlocks& blocks = cTextBlocks();
    if (std::string why = generatedTextsFailure(); !why.empty()) return stoppedBefore(why);
    std::fprintf(cFile, "%s\n", blocks.IncludeBlock.c_str());
    WalkReport report = level == BinLevel::Level0 ? writeBinLevel0(cFile, binFile, facts, letters, glyphs, progress)
                                                  : writeBinLevel1(cFile, binFile, facts, letters, glyphs, progress);
    if (!report.failure.empty()) return report;
    KernTable kerning = kernTableFor(facts.kerning);
    if (!kerning.empty()) writeKernTable(cFile, kerning);
    writeFontObject(cFile, blocks.BinFontObjectBlock, facts, report, static_cast<int>(level), kerning);
    return report;
}

}  // namespace glyphsmith
