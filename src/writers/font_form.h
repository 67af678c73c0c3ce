#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "writers/font_facts.h"
#include "writers/font_model.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// What of the .bin a form wrote while the walk went on: the glyphs and the
// bytes, and the bytes' CRC-32 when the form records one.
struct BinSoFar {
    size_t glyphs = 0;
    uint64_t bytes = 0;
    uint32_t crc = 0;
    uint64_t toldAt = 0;  // the bytes when binWritten was last told
    bool whole = false;   // the .bin is written whole at the end after all
};

// The files a form writes: the C source or the LVGL binary font, -b's .bin,
// and with --header the C forms' NAME.h (nullptr: none).
struct FontFiles {
    FontFiles(std::FILE* main = nullptr, std::FILE* bin = nullptr, std::FILE* header = nullptr)
        : main(main), bin(bin), header(header) {}

    std::FILE* main = nullptr;
    std::FILE* bin = nullptr;
    std::FILE* header = nullptr;
    // Told after each further stretch of the .bin went to its file during the
    // walk, so the disk can start on it; may be empty.
    std::function<void()> binWritten;
    BinSoFar binSoFar;
};

// One output form as the writer sees it: what it refuses before the walk, how
// it stores the bitmaps, which glyphs its fields hold, and its serialiser,
// which decides only how the form stores the model. Each returns the
// Failure that stops the run, empty to go on.
// Tells files.binWritten when another mebibyte of the .bin was written.
void tellBinWritten(FontFiles& files);

struct FontForm {
    Failure (*refusal)(const FontFacts& facts, const std::vector<uint32_t>& letters);
    BitmapLayout (*layout)(const FontFacts& facts);
    GlyphFit (*fits)(const FontFacts& facts);
    Failure (*serialise)(const FontModel& model, const FontFiles& files);
    // Writes the .bin of the model's glyphs after files.binSoFar while the
    // walk goes on, and notes them there; serialise writes the rest. Null:
    // the form writes its .bin whole.
    void (*appendBin)(const FontModel& model, FontFiles& files);
};

}  // namespace glyphsmith
