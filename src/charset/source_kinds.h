#pragma once
#include <string>
#include <string_view>

#include "charset/source_cursor.h"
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

// Hands the letters of a source (UTF-8, a leading byte-order mark allowed)
// to `found` in runs, read as `kind`; Other reads every letter. The source is
// read a chunk at a time, and no result depends on where the chunks end.
void findSourceLetterRuns(SourceKind kind, const SourceInput& input, const LettersFound& found);
// The same for bytes in memory, the letters handed on one by one.
void findSourceLetters(SourceKind kind, std::string_view bytes, const LetterFound& found, size_t chunk = kSourceChunk);

}  // namespace glyphsmith
