#pragma once
#include <string>
#include <string_view>

#include "charset/source_letters.h"

namespace glyphsmith {

// The kinds of interface source --strings reads, told by the file's extension.
enum class SourceKind {
    C,         // .c .h .cc .cpp .cxx .hpp .hh .inc: string and character literals
    Json,      // .json: string values
    Xml,       // .xml: attribute values and character data
    Gettext,   // .po .pot: msgid and msgstr strings
    Other,     // any other extension: read as plain text when named, left out of a folder
};

// The kind of `path` by its extension, compared without regard to case.
SourceKind sourceKindOf(std::string_view path);

// Hands the letters of the file's bytes (valid UTF-8, a leading byte-order
// mark allowed) to `found`, read as `kind`; Other reads every letter.
void findSourceLetters(SourceKind kind, std::string_view bytes, const LetterFound& found);
// The same, the letters handed on in runs.
void findSourceLetterRuns(SourceKind kind, std::string_view bytes, const LettersFound& found);

}  // namespace glyphsmith
