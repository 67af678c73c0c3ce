#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "render/glyph_source.h"
#include "writers/letter_walk.h"

using namespace glyphsmith;

// What one writer call produced: both files' bytes, the console text, the
// progress the walk told ("STEP:LABEL " a letter, "end" when it finished) and
// the walk's report.
struct WriterRun {
    WalkReport report;
    std::string c;
    std::string bin;
    std::string out;
    std::string err;
    std::string progress;
    bool wrote() const { return report.failure.empty(); }
};

enum class WriterKind { Array, BinLevel0, BinLevel1 };

// The fonts and the advance rule of a writer run, beyond the main font, and --compress.
struct WriterFonts {
    std::vector<std::string> fallbacks;
    Advance advance = Advance::BearingPlusWidth;
    bool compress = false;
    std::string readFunction;  // -b --read-function
};

// Runs one writer on the distinct letters of the UTF-8 `text` (at least one
// from U+0020 up), with the fonts opened at `size` and `bpp`.
WriterRun runWriter(WriterKind kind, const std::string& fontPath, const std::string& text, uint32_t size,
                    int32_t bpp, const std::string& objectName = "myFont", const WriterFonts& fonts = {});

// The little-endian unsigned number of `bytes` bytes at `offset`.
uint32_t readLittleEndian(const std::string& data, size_t offset, int bytes);
