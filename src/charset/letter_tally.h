#pragma once
#include <cstddef>
#include <cstdint>

#include "charset/code_set.h"
#include "charset/source_letters.h"
#include "charset/text_encoding.h"

namespace glyphsmith {

// The letters of a character text gathered as it arrives in pieces: which
// codes occur and how many letters the text holds, repeats and control
// characters included, a leading byte-order mark not. Its size does not grow
// with the text.
struct LetterTally {
    CharacterTextStream stream;
    CodeSet seen;
    int64_t letters = 0;

    // Decodes the next piece; false once the text has ended (a zero byte or
    // unit, or a malformed sequence), after which nothing more needs to be read.
    bool add(const void* bytes, size_t size);
    void finish() { stream.finish(); }

    // A letter found in another text (an interface source), counted as the text's are.
    void addLetter(uint32_t code) {
        seen.set(code);
        ++letters;
    }
    // Letters found in an interface source, as addLetter adds each.
    void addLetters(const FoundLetter* found, size_t count);
};

}  // namespace glyphsmith
