#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "charset/source_letters.h"
#include "charset/text_encoding.h"

namespace glyphsmith {

// The letters of a character text gathered as it arrives in pieces: which
// codes of U+0000 to U+FFFF occur and how many letters the text holds,
// repeats and control characters included, a leading byte-order mark not.
// Its size does not grow with the text.
struct LetterTally {
    CharacterTextStream stream;
    std::bitset<65536> seen;
    int64_t letters = 0;
    size_t skippedCount = 0;  // letters above U+FFFF given by addLetter
    uint32_t firstSkipped = 0;

    // Decodes the next piece; false once the text has ended (a zero byte or
    // unit, or a malformed sequence), after which nothing more needs to be read.
    bool add(const void* bytes, size_t size);
    void finish() { stream.finish(); }

    // A letter found in another text (an interface source), counted as the
    // text's are; one above U+FFFF is counted as skipped.
    void addLetter(uint32_t code) {
        if (code > 0xFFFF) {
            skipLetter(code);
            return;
        }
        seen[code] = true;
        ++letters;
    }
    void skipLetter(uint32_t code);  // a letter above U+FFFF, counted as skipped
    // Letters found in an interface source, as addLetter adds each.
    void addLetters(const FoundLetter* found, size_t count);
};

}  // namespace glyphsmith
