#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/letter_origins.h"
#include "charset/letter_tally.h"

namespace glyphsmith {

// What the --strings sources gave.
struct StringSourcesRead {
    int64_t letters = 0;  // letters from U+0020 up, repeats included
    size_t distinct = 0;  // of those, different ones
    LetterOrigins origins;  // the files read, in order, and where each letter was first found
    size_t passedOver = 0;  // files glyphsmith wrote, this run's outputs among them: never read
    int64_t numberConversions = 0;  // printf conversions that print numbers (%d, %x, %f, ...)
    size_t conversionLetters = 0;   // the different letters those can print
    int64_t textConversions = 0;    // %s and %c, which print what the code passes
    std::string firstTextConversion;  // "FILE line N" of the first of those
};

// Whether the file's bytes are a C file glyphsmith generated (any form).
bool writtenByGlyphsmith(std::string_view bytes);

// Reads every --strings path into `tally`: a file by its extension (plain
// text for an extension of no source kind), a folder walked in sorted order
// through its subfolders for the files of the source kinds, symbolic links
// inside it not followed and other files left out. The files in `outputs`
// (the run's own) and those glyphsmith generated are passed over. A string's
// printf conversions add the letters they can print. Throws, naming the path,
// when one does not exist or cannot be read, or a file is not valid UTF-8
// (with the line).
StringSourcesRead readStringSources(const std::vector<std::string>& paths, const std::vector<std::string>& outputs,
                                    LetterTally& tally);

}  // namespace glyphsmith
