#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charset/letter_origins.h"
#include "charset/letter_tally.h"

namespace glyphsmith {

// What the --strings sources gave.
struct StringSourcesRead {
    int64_t letters = 0;  // letters from U+0020 up, repeats included
    size_t distinct = 0;  // of those, different ones
    LetterOrigins origins;  // the files read, in order, and where each letter was first found
};

// Reads every --strings path into `tally`: a file by its extension (plain
// text for an extension of no source kind), a folder walked in sorted order
// through its subfolders for the files of the source kinds, symbolic links
// inside it not followed and other files left out. Throws, naming the path,
// when one does not exist or cannot be read, or a file is not valid UTF-8
// (with the line).
StringSourcesRead readStringSources(const std::vector<std::string>& paths, LetterTally& tally);

}  // namespace glyphsmith
