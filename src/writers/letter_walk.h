#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "render/glyph.h"
#include "writers/stored_bitmap.h"
#include "writers/line_box.h"

namespace glyphsmith {

// Hands out the finished glyph of a code, and its stored bitmap when the
// stream ran the storage's preparation (it then marks it done); the writers
// see nothing else of the fonts. Empty, or why no glyph came.
using GlyphStream = std::function<Failure(uint32_t code, Glyph& glyph, StoredBitmap& stored)>;

// How the walk tells of its progress, to whoever handed these in (either may
// be empty): `letter` before each letter, with its place in the list (from 1)
// and the label of the letter before it (empty before the first); `finished`
// once the walk ends, on every way out.
struct WalkProgress {
    std::function<void(int32_t step, const char* label)> letter;
    std::function<void()> finished;
};

// What the walk saw, for the driver to report and judge.
struct WalkReport {
    int32_t failed = 0;  // letters the font failed on, written as empty glyphs
    uint32_t firstFailed = 0;
    int32_t missing = 0;  // letters no font has a glyph for
    std::vector<uint32_t> firstMissing;  // up to five of them
    int32_t missingControls = 0;         // of them, control codes U+007F to U+009F, which no font draws
    int32_t blank = 0;                   // letters a font maps that came out without a pixel, spaces aside
    uint32_t firstBlank = 0;
    int32_t inked = 0;                   // letters with at least one pixel
    std::vector<int32_t> lettersOfFont;  // letters taken from each font, the main one first
    LineBox lineBox;
    Failure failure;                     // why the writer stopped (a value beyond its field); empty when it did not
    int32_t letters = 0;
    int64_t bitmapBytes = 0;             // the glyph bitmaps as rendered
    int32_t largestBitmap = 0;           // the largest of them
    int64_t storedBytes = 0;             // as written: less than bitmapBytes when compressed
    int64_t keptBytes = 0;               // bitmapBytes less the empty edges left out, before compression or padding
    int32_t colourGlyphs = 0;            // of the letters, those stored as colour images
    int64_t colourBytes = 0;             // their pixels as stored, padding to their boundary left out
};

// The report of a writer that stopped before the walk, for `why`.
WalkReport stoppedBefore(const Failure& why);

// Notes one finished glyph in the report.
void noteGlyph(WalkReport& report, const Glyph& glyph);

// Calls `finished` when the walk is left, however.
struct FinishOnExit {
    const std::function<void()>& finished;
    ~FinishOnExit() {
        if (finished) finished();
    }
};

// The per-letter walk the font model is built by: tell `progress`, take the
// letter's finished glyph, run the storage's `prepare` on it unless the stream
// already did (a parallel stream runs it on its workers), and hand both to `record`,
// in list order. `record` returns a Failure, empty to go
// on; a failure of the stream stops the walk the same way. The line box
// starts at `lineBox` and grows to fit every letter.
template <typename Record>
WalkReport walkGlyphs(const std::vector<uint32_t>& letters, const GlyphStream& glyphs, const WalkProgress& progress,
                      LineBox lineBox, const StoragePrepare& prepare, Record&& record) {
    Glyph glyph;
    StoredBitmap prepared;
    WalkReport report;
    report.lineBox = lineBox;
    report.letters = static_cast<int32_t>(letters.size());
    FinishOnExit finishing{progress.finished};  // the progress is ended on every way out
    for (size_t i = 0; i < letters.size(); ++i) {
        if (progress.letter) progress.letter(static_cast<int32_t>(i + 1), glyph.image.label);
        prepared.done = false;
        report.failure = glyphs(letters[i], glyph, prepared);
        if (!report.failure.empty()) break;
        if (prepare && !prepared.done) prepare(glyph, prepared);
        noteGlyph(report, glyph);
        report.failure = record(glyph, prepared);
        if (!report.failure.empty()) break;
    }
    return report;
}

}  // namespace glyphsmith
