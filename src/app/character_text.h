#pragma once
#include <string>

#include "charset/letter_tally.h"

namespace glyphsmith {

// Reads the character text file piece by piece into a tally of its letters,
// so memory does not grow with the text; reading stops at the zero byte or
// the malformed sequence that ends the text. An empty name gives an empty
// tally. Throws when the file cannot be read or holds 2 GiB or more.
LetterTally readCharacterText(const std::string& path);

}  // namespace glyphsmith
