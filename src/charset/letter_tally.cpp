/*
 * Decoded text and single letters mark the same set and raise the same count, while skipped
 * letters keep the lowest code, not the earliest.
 */
#include "charset/letter_tally.h"

namespace glyphsmith {

bool LetterTally::add(const void* bytes, size_t size) {
    return stream.feed(static_cast<const unsigned char*>(bytes), size, [this](uint16_t code) {
        seen.set(code);
        ++letters;
    });
}

void LetterTally::addLetter(uint32_t code) {
    if (code > 0xFFFF) {
        if (skippedCount++ == 0 || code < firstSkipped) firstSkipped = code;
        return;
    }
    seen.set(code);
    ++letters;
}

}  // namespace glyphsmith
