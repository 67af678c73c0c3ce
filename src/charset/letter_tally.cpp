/*
 * Adds letters to one shared code set and count, either decoded from a text's pieces or already
 * found in an interface source.
 */
#include "charset/letter_tally.h"

namespace glyphsmith {

bool LetterTally::add(const void* bytes, size_t size) {
    return stream.feed(static_cast<const unsigned char*>(bytes), size, [this](uint32_t code) {
        seen.set(code);
        ++letters;
    });
}

void LetterTally::addLetters(const FoundLetter* found, size_t count) {
    for (size_t i = 0; i < count; ++i) seen.set(found[i].code);
    letters += static_cast<int64_t>(count);
}

}  // namespace glyphsmith
