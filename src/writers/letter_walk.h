#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/glyph.h"
#include "writers/line_box.h"
#include "writers/progress_bar.h"

namespace glyphsmith {

// Hands out the finished glyph of a code; the writers see nothing else of the fonts.
using GlyphStream = std::function<void(uint16_t code, Glyph& glyph)>;

// What the walk saw, for the driver to report and judge.
struct WalkReport {
    int32_t failed = 0;  // letters the font failed on, written as empty glyphs
    uint16_t firstFailed = 0;
    int32_t missing = 0;  // letters no font has a glyph for
    std::vector<uint16_t> firstMissing;  // up to five of them
    int32_t missingControls = 0;         // of them, control codes U+007F to U+009F, which no font draws
    int32_t blank = 0;                   // letters a font maps that came out without a pixel, spaces aside
    uint16_t firstBlank = 0;
    int32_t inked = 0;                   // letters with at least one pixel
    std::vector<int32_t> lettersOfFont;  // letters taken from each font, the main one first
    LineBox lineBox;
    std::string failure;                 // why the writer stopped (a value beyond its field); empty when it did not
    int32_t letters = 0;
    int64_t bitmapBytes = 0;             // the glyph bitmaps as rendered
    int32_t largestBitmap = 0;           // the largest of them
    int64_t storedBytes = 0;             // as written: less than bitmapBytes when compressed
};

// Notes one finished glyph in the report.
void noteGlyph(WalkReport& report, const Glyph& glyph);

struct FinishOnExit {
    ProgressBar& bar;
    bool done = false;
    void now() {
        if (!done) bar.finish();
        done = true;
    }
    ~FinishOnExit() { now(); }
};

// The per-letter walk every writer shares: redraw the bar, take the letter's
// finished glyph, run the writer's `prepare` on it unless the stream already
// did (a parallel stream runs it on its workers), and hand it to `record`, in
// list order. `record` returns a failure reason, or an empty text to go on.
// The line box starts at `lineBox` and grows to fit every letter.
template <typename Record>
WalkReport walkGlyphs(const std::vector<uint16_t>& letters, const GlyphStream& glyphs, LineBox lineBox,
                      const GlyphPrepare& prepare, Record&& record) {
    ProgressBar bar;
    bar.total = static_cast<int32_t>(letters.size());
    bar.start = 0;
    Glyph glyph;
    WalkReport report;
    report.lineBox = lineBox;
    report.letters = static_cast<int32_t>(letters.size());
    FinishOnExit finishing{bar};  // the progress line is ended on every way out
    for (size_t i = 0; i < letters.size(); ++i) {
        bar.update(static_cast<int32_t>(i + 1), glyph.image.label);
        glyph.isPrepared = false;
        glyphs(letters[i], glyph);
        if (prepare && !glyph.isPrepared) prepare(glyph);
        noteGlyph(report, glyph);
        report.failure = record(glyph);
        if (!report.failure.empty()) break;
    }
    return report;
}

}  // namespace glyphsmith
