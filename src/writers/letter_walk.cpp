/*
 * Tallies finished glyphs into a WalkReport. walkGlyphs calls noteGlyph once the stream has
 * delivered a letter and before `record` sees it, so a letter that `record` refuses is already
 * counted. A writer that gives up before the walk takes its report from stoppedBefore, with every
 * count still zero.
 */
#include "writers/letter_walk.h"

#include <algorithm>

#include "charset/blank_letters.h"

namespace glyphsmith {

namespace {

bool hasInk(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes)
        if (byte != 0) return true;
    return false;
}

}  // namespace

WalkReport stoppedBefore(const Failure& why) {
    WalkReport report;
    report.failure = why;
    return report;
}

void noteGlyph(WalkReport& report, const Glyph& glyph) {
    uint32_t code = glyph.image.code;
    if (!glyph.mapped) {
        ++report.missing;
        if (report.firstMissing.size() < 5) report.firstMissing.push_back(code);
        if (code >= 0x7F && code <= 0x9F) ++report.missingControls;
    }
    // An unrendered glyph may already count as missing above, but adds nothing to the sizes, font
    // counts or line box below.
    if (!glyph.rendered) {
        if (report.failed++ == 0) report.firstFailed = code;
        return;
    }
    report.bitmapBytes += static_cast<int64_t>(glyph.bytes.size());
    // The largest bitmap sizes LVGL 8's unpack buffer, which colour glyphs never pass through.
    if (!isColourGlyph(glyph.image))
        report.largestBitmap = std::max(report.largestBitmap, static_cast<int32_t>(glyph.bytes.size()));
    if (report.lettersOfFont.size() <= static_cast<size_t>(glyph.font))
        report.lettersOfFont.resize(static_cast<size_t>(glyph.font) + 1, 0);
    ++report.lettersOfFont[static_cast<size_t>(glyph.font)];
    report.lineBox.take(glyph.image.ofsY, glyph.image.rows);
    if (hasInk(glyph.bytes)) {
        ++report.inked;
    } else if (glyph.mapped && !isBlankByNature(code)) {
        if (report.blank++ == 0) report.firstBlank = code;
    }
}

}  // namespace glyphsmith
