#pragma once
#include <string_view>

#include "charset/source_cursor.h"
#include "charset/source_letters.h"

namespace glyphsmith {

// The letters of a JSON file's string values, their escapes decoded (\uXXXX
// with surrogate pairs); an object's keys (a string followed by ':') and
// everything outside strings are left out. Malformed JSON is read as far as
// its strings can be told apart.
void findJsonStringLetters(const SourceInput& json, const LettersFound& found);

}  // namespace glyphsmith
