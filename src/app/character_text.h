#pragma once
#include <string>

#include "charset/letter_tally.h"

namespace glyphsmith {

// The character text, opened once: the check that it opens and the reading
// share the descriptor, since a FIFO opened a second time would wait for a
// writer that has gone.
struct TextFile {
    TextFile() = default;
    explicit TextFile(int descriptor) : fd(descriptor) {}
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    int fd = -1;
};

// Opens `path` for reading; the descriptor is -1 (errno set) when it does not open.
void openCharacterText(const std::string& path, TextFile& file);

// Reads the opened character text `path` piece by piece into a tally of its
// letters, so memory does not grow with the text; reading stops at the zero
// byte or the malformed sequence that ends the text. An empty name gives an
// empty tally. Throws when the file cannot be read or holds 2 GiB or more.
LetterTally readCharacterText(const std::string& path, const TextFile& file);

}  // namespace glyphsmith
