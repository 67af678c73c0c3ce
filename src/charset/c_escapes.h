#pragma once
#include "charset/source_cursor.h"
#include "charset/source_letters.h"

namespace glyphsmith {

// How a C escape's numeric value becomes text: in a narrow string (no prefix,
// u8, and the strings of a .po file) an octal or \x escape gives one byte of
// the UTF-8 text; in a wide one (L, u, U) it gives a code point.
enum class EscapeUnits { Bytes, CodePoints };

// Decodes the escape whose backslash `at` stands on into `text`: the simple
// escapes (\n \t \" ...), octal, \x, \u, \U, a backslash-newline (nothing),
// any other character as itself.
void takeCEscape(SourceCursor& at, EscapeUnits units, StringText& text);

}  // namespace glyphsmith
