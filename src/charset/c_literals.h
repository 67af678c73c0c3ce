#pragma once
#include <string_view>

#include "charset/source_cursor.h"
#include "charset/source_letters.h"

namespace glyphsmith {

// The letters of a C or C++ source's string and character literals, their
// escapes decoded: every prefix (u8, u, U, L), raw strings R"d(...)d", and
// adjacent literals as one text (so escaped UTF-8 bytes may be split among
// them). Nothing from comments, identifiers or numbers. A directive line's
// literals count (#define TITLE "..." is text the interface shows) except
// those of #include, #include_next, #import, #embed, #pragma, #error,
// #warning, #line and line markers (# 12 "file.c"), which name files or
// talk to the compiler.
void findCLiteralLetters(const SourceInput& source, const LettersFound& found);

}  // namespace glyphsmith
