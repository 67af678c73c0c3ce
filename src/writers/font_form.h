#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "base/failure.h"
#include "writers/font_facts.h"
#include "writers/font_model.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// The files a form writes: the C source or the LVGL binary font, -b's .bin,
// and with --header the C forms' NAME.h (nullptr: none).
struct FontFiles {
    std::FILE* main = nullptr;
    std::FILE* bin = nullptr;
    std::FILE* header = nullptr;
};

// One output form as the writer sees it: what it refuses before the walk, how
// it stores the bitmaps, which glyphs its fields hold, and its serialiser,
// which decides only how the form stores the model. Each returns the
// Failure that stops the run, empty to go on.
struct FontForm {
    Failure (*refusal)(const FontFacts& facts, const std::vector<uint32_t>& letters);
    BitmapLayout (*layout)(const FontFacts& facts);
    GlyphFit (*fits)(const FontFacts& facts);
    Failure (*serialise)(const FontModel& model, const FontFiles& files);
};

}  // namespace glyphsmith
