#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charset/code_ranges.h"
#include "charset/standard_sets.h"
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
    bool quiet = false;  // --quiet: only warnings and errors reach the console
    Advance metrics = Advance::BearingPlusWidth;  // --metrics box or font
    Hinting hinting = Hinting::Font;              // --hinting font, light or none
    bool kerning = true;  // --kerning font (the default) or none; only --metrics font kerns
    bool compress = false;  // --compress: each glyph's bitmap compressed on its own
    bool trim = false;      // --trim: each glyph stored without its empty edges (always so with --compress, --binfont)
    std::string readFunction;  // --read-function: the firmware's .bin read the -b stub calls; empty: none
    std::string lvFallback;  // --lv-fallback: the lv_font_t LVGL looks in for letters the font lacks; empty: none
    bool header = false;     // --header: NAME.h declares what the .c offers
    int32_t rowStride = 1;    // --stride: bytes each 8 bpp bitmap row is padded to (1: none)
    int32_t bitmapAlign = 1;  // --align: the byte boundary each glyph bitmap starts on (1: none)
    ColourFormat colourFormat = ColourFormat::Argb8888;  // --color-format: how -c stores colour glyphs
    bool ascii = false;
    bool zHanAll = false;
    bool zHanCom = false;
    std::string outPath = "./";
    std::string outFileName = "myFont";
    std::string fontFile;
    std::vector<std::string> fallbackFonts;  // in the order given; FONT#N names a collection's face
    std::string inputFileName;
    std::vector<CodeRange> codeRanges;  // every -r list, merged
    std::string symbols;                // every --symbols text, one after the other
    std::vector<const StandardSet*> standardSets;  // every --set, in order
    std::vector<std::string> stringSources;  // every --strings file or folder, in order
    std::string previewPath;  // --preview: the PNG of a label as LVGL draws it with the font; empty: none
    std::string previewText;  // --preview-text: the label's UTF-8 text; empty: a sample of the font's letters
    int32_t previewScale = 1;  // --preview-scale: each pixel of the preview this many times
    std::string sheetPath;     // --sheet: the PNG of every letter in a grid; empty: none
};

// Something on the command line that was probably meant otherwise; the run
// goes on as before, the driver prints paramWarningText.
struct ParamWarning {
    enum class Kind {
        UnknownWords,   // words: each word that starts with '-' and names no option
        WithoutEffect,  // words: the option, once however often given; detail: what it needs
        InputReplaced,  // words: the -i names not read, detail: the one that is
    };
    Kind kind;
    std::vector<std::string> words;
    std::string detail;
};

// What the command line asked for: options, the help text, the version, or
// an error code (see option_table.h; paramErrorMessage gives its text) with,
// for a bad -r list, the item at fault; and the warnings about what the scan
// met before it ended.
struct ParseResult {
    Params params;
    bool help = false;
    bool englishHelp = false;  // --help: the help text in English rather than -h's Chinese
    bool version = false;
    bool faces = false;      // --faces: list the faces of facesFont
    bool sets = false;       // --sets: list the sets --set takes
    std::string facesFont;
    int32_t errorCode = 0;
    std::string badItem;
    std::string errorDetail;  // the value seen and the legal ones, for the line after the fixed message

    std::vector<ParamWarning> warnings;
};

// Reads the options; neither prints nor opens a file. A run then needs
// finishParams, after the driver has tried the -i file.
ParseResult scanParams(int argc, char** argv);

// The checks that follow the scan: a letter source is named (an -i file that
// cannot be read counts as none), and -o leaves a file name. Cuts -o into
// outPath and outFileName; the error code, or 0.
int32_t finishParams(Params& params, bool inputReadable);

// For an error code of scanParams (no -t) or finishParams: the line after
// the fixed message that says what to write; "" when there is none.
std::string finishErrorDetail(int32_t code, const Params& params);

// Takes a known extension (.c, .h, .bin, .fnt) off the output name, since
// glyphsmith adds the form's own; the extension taken off, or "" when none was.
std::string takeOffKnownExtension(Params& params);

// The warning's line, without "glyphsmith: warning: " and the line end. An
// unknown word of the form OPTION=VALUE gets the form that works: OPTION VALUE.
std::string paramWarningText(const ParamWarning& warning);

}  // namespace glyphsmith
