#pragma once
#include <string_view>

#include "charset/source_cursor.h"
#include "charset/source_letters.h"

namespace glyphsmith {

// The letters of a gettext catalogue (.po, .pot): the strings of msgid,
// msgid_plural, msgstr and msgstr[N], continued on the lines that hold only
// a string, with their C escapes decoded. Left out: comments (every line that
// starts with '#', obsolete #~ entries too), msgctxt, which the interface
// never shows, and the header (the msgstr of the empty msgid).
void findPoStringLetters(const SourceInput& catalogue, const LettersFound& found);

}  // namespace glyphsmith
