#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charset/code_ranges.h"
#include "charset/letter_tally.h"
#include "charset/standard_sets.h"

namespace glyphsmith {

// Where the letters of a run come from: the tallied -i text and what the
// command line adds to it.
struct LetterSources {
    bool ascii = false;
    bool commonHan = false;
    bool allHan = false;  // left out when commonHan is asked: the common set is a subset
    std::vector<CodeRange> ranges;
    std::string symbols;  // UTF-8
    std::vector<const StandardSet*> sets;  // every --set, in order
};

// The letters to convert, and what the count lines and warnings report.
struct LetterList {
    std::vector<uint32_t> codes;  // ascending, distinct, from U+0020 up
    int64_t inputLetters = 0;     // every letter of every source, repeats and control characters included
    bool malformed = false;       // the -i text or --symbols is not valid UTF-8
    uint64_t errorOffset = 0;     // where, in the text that is malformed
    uint64_t errorLine = 0;       // the line of that place in the -i text, from 1
    TextEncoding textEncoding = TextEncoding::Utf8;  // what the malformed -i text was read as
    bool looksUtf16 = false;      // the -i text is UTF-16 without its mark (malformed then), in this byte order:
    bool looksUtf16BigEndian = false;
    bool malformedSymbols = false;
    size_t droppedControls = 0;   // different control characters (below U+0020) among the input letters, never converted
};

// Merges the sources. A zero byte ends the -i text only: the other sources
// are added all the same. Nothing is listed from a malformed text.
LetterList buildLetterList(const LetterTally& text, const LetterSources& sources);

}  // namespace glyphsmith
