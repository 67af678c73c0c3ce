#pragma once
#include <string>
#include <vector>

#include "app/string_sources.h"
#include "charset/letter_list.h"
#include "charset/letter_origins.h"
#include "writers/letter_walk.h"

namespace glyphsmith {

// What the driver tells the user about the letters and the walk; the only
// printing besides the driver's own lines.

// The decoding problems on standard error: letters skipped above U+FFFF and
// a malformed text; `textPath` names the -i text.
void printDecodingProblems(const LetterList& list, const std::string& textPath);

// The note on what the --strings sources gave: letters, different ones, files.
void printStringSourcesNote(const StringSourcesRead& strings);

// One warning line per kind of trouble the walk met, and a note per fallback
// font counting the letters it gave. Letters the only font lacks get the hint
// of --fallback, unless they are all control codes, which no font draws; the
// first of them an interface source holds is named with its file and line.
// When no font has any of the letters, the run fails (unusableFontReason),
// and that line says it instead.
void printWalkWarnings(const WalkReport& report, const std::vector<std::string>& fontPaths,
                       const LetterOrigins& origins = {});

// Why a walk that finished must still fail the run: no font has a glyph for
// any of the letters, no letter rendered, or none has a pixel though some
// should. Empty when the font is usable.
std::string unusableFontReason(const WalkReport& report, const std::vector<std::string>& fontPaths);

// Where the two count lines differ, the note that says why: the input count
// takes every letter read, the final count each converted letter once.
void printCountsNote(const LetterList& list);

}  // namespace glyphsmith
