#include "charset/letter_tally.h"

namespace glyphsmith {

bool LetterTally::add(const void* bytes, size_t size) {
    return stream.feed(static_cast<const unsigned char*>(bytes), size, [this](uint16_t code) {
        seen.set(code);
        ++letters;
    });
}

void LetterTally::addLetters(const FoundLetter* found, size_t count) {
    int64_t added = 0;  // counted here, so the loop keeps it in a register
    for (size_t i = 0; i < count; ++i) {
        uint32_t code = found[i].code;
        if (code > 0xFFFF) {
            skipLetter(code);
            continue;
        }
        if (!seen[code]) seen[code] = true;  // a repeat only reads
        ++added;
    }
    letters += added;
}

void LetterTally::skipLetter(uint32_t code) {
    if (skippedCount++ == 0 || code < firstSkipped) firstSkipped = code;
}

}  // namespace glyphsmith
