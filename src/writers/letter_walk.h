#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/font_renderer.h"
#include "render/glyph_image.h"
#include "render/mono_pack.h"
#include "writers/line_box.h"
#include "writers/progress_bar.h"

namespace glyphsmith {

// One letter as the walk hands it to a writer.
struct WalkedLetter {
    const GlyphImage& image;  // an empty glyph (box 0 x 0) when rendering failed
    const uint8_t* bytes;     // the bitmap as stored: repacked at 1 bpp
    int32_t length;           // glyphBitmapLength(image)
    int32_t ofsX;
    int32_t ofsY;
    bool rendered;            // false for a letter the renderer failed on
};

// What the walk saw that the user should hear about.
struct WalkReport {
    int32_t failed = 0;
    uint16_t firstFailed = 0;
    int32_t missing = 0;
    std::vector<uint16_t> firstMissing;  // up to five codes the font has no glyph for
    int32_t blank = 0;                   // letters the font maps that came out without a pixel, spaces aside
    uint16_t firstBlank = 0;
    int32_t inked = 0;                   // letters with at least one pixel
};

void noteMissing(WalkReport& report, uint16_t code);
void noteFailed(WalkReport& report, uint16_t code);
// Counts a rendered letter as inked or, when the font maps it, as unexpectedly blank.
void noteRendered(WalkReport& report, uint16_t code, bool mapped, const uint8_t* bytes, int32_t length);
void printWalkWarnings(const WalkReport& report);
// Throws when the renderer failed on every letter, or when no letter has a
// single pixel though some should: such a font would only be empty boxes.
void requireSomeLetterRendered(const WalkReport& report, size_t letterCount);

struct FinishOnExit {
    ProgressBar& bar;
    bool done = false;
    void now() {
        if (!done) bar.finish();
        done = true;
    }
    ~FinishOnExit() { now(); }
};

// A letter the renderer failed on: box 0 x 0, no bitmap, its own code and label.
GlyphImage emptyGlyph(uint16_t code, int32_t bpp);

// The per-letter walk every writer shares: redraw the bar, render the letter,
// repack a one-bit bitmap and hand the result to `record`, in list order.
// Returns the line box of the letters rendered.
template <typename Record>
LineBox walkLetters(const std::vector<uint16_t>& letters, FontRenderer& renderer, Record&& record) {
    ProgressBar bar;
    bar.total = static_cast<int32_t>(letters.size());
    bar.start = 0;
    GlyphImage image;
    std::vector<uint8_t> bitmap;
    std::vector<uint8_t> packed;
    WalkReport report;
    LineBox lineBox;
    FinishOnExit finishing{bar};  // the progress line is ended on every way out
    for (size_t i = 0; i < letters.size(); ++i) {
        uint16_t code = letters[i];
        bar.update(static_cast<int32_t>(i + 1), image.label);
        bool mapped = renderer.hasGlyph(code);
        if (!mapped) noteMissing(report, code);
        if (!renderer.renderGlyph(code, image, bitmap)) {
            noteFailed(report, code);
            image = emptyGlyph(code, renderer.bpp);
            record(WalkedLetter{image, nullptr, 0, 0, 0, false});
            continue;
        }
        const uint8_t* bytes = bitmap.data();
        if (image.bpp == 1 && image.rows != 0) {
            packMonoBits(bitmap, image, packed);
            bytes = packed.data();
        }
        noteRendered(report, code, mapped, bytes, glyphBitmapLength(image));
        lineBox.take(renderer.ofsY(), image.rows);
        record(WalkedLetter{image, bytes, glyphBitmapLength(image), renderer.ofsX(), renderer.ofsY(), true});
    }
    finishing.now();
    printWalkWarnings(report);
    requireSomeLetterRendered(report, letters.size());
    return lineBox;
}

}  // namespace glyphsmith
