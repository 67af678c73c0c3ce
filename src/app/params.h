#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charset/code_ranges.h"
#include "render/glyph.h"
#include "writers/descriptor_cache.h"
#include "writers/font_facts.h"

namespace glyphsmith {

// The parsed command line.
struct Params {
    int32_t bpp = 4;
    int32_t size = 24;
    OutputForm form = OutputForm::Array;
    BinLevel level = BinLevel::Level0;
    int32_t cacheEntries = kDefaultCacheEntries;  // level-0 descriptor cache of the generated code
    int32_t jobs = 0;  // -j: worker threads that render the letters; 0 one per core, 1 none
    Advance metrics = Advance::BearingPlusWidth;  // --metrics box or font
    bool kerning = true;  // --kerning font (the default) or none; only --metrics font kerns
    bool compress = false;  // --compress: each glyph's bitmap compressed on its own
    bool ascii = false;
    bool zHanAll = false;
    bool zHanCom = false;
    std::string outPath = "./";
    std::string outFileName = "myFont";
    std::string fontFile;
    std::vector<std::string> fallbackFonts;  // in the order given
    std::string inputFileName;
    std::vector<CodeRange> codeRanges;  // every -r list, merged
    std::string symbols;                // every --symbols text, one after the other
};

// What the command line asked for: options, the help text, the version, or
// an error code (see option_table.h; paramErrorMessage gives its text) with,
// for a bad -r list, the item at fault.
struct ParseResult {
    Params params;
    bool help = false;
    bool version = false;
    int32_t errorCode = 0;
    std::string badItem;
};

// Reads the options; neither prints nor opens a file. A run then needs
// finishParams, after the driver has tried the -i file.
ParseResult scanParams(int argc, char** argv);

// The checks that follow the scan: a letter source is named (an -i file that
// cannot be read counts as none), and -o leaves a file name. Cuts -o into
// outPath and outFileName; the error code, or 0.
int32_t finishParams(Params& params, bool inputReadable);

}  // namespace glyphsmith
