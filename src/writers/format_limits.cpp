/*
 * Checks glyph values against the ranges of the output formats and words the refusal. Each check
 * returns an empty string when the glyph fits, so a caller can pass a non-empty result on as the
 * reason.
 */
#include "writers/format_limits.h"

#include <cinttypes>
#include <cstdio>

namespace glyphsmith {

// Both bounds are allowed values: with 0..255, 255 gives an empty string and 256 a reason.
std::string fieldMisfit(const char* format, const GlyphImage& letter, const char* field, int64_t value, int64_t low,
                        int64_t high) {
    if (value >= low && value <= high) return {};
    char reason[256];
    // A text longer than the buffer would be cut short, still ending in a zero.
    std::snprintf(reason, sizeof reason,
                  "letter U+%04X does not fit the %s format: its %s is %" PRId64
                  ", outside %" PRId64 "..%" PRId64 "; use a smaller --size or fewer letters",
                  letter.code, format, field, value, low, high);
    return reason;
}

std::string boxMisfit(const char* format, const GlyphImage& letter) {
    struct Field {
        const char* name;
        int64_t value, low, high;
    };
    // Checked for every glyph: the reason's text is made only for the one that does not fit.
    const Field fields[] = {{"box width", letter.boxWidth, 0, 255},
                            {"box height", letter.rows, 0, 255},
                            {"x offset", letter.ofsX, -128, 127},
                            {"y offset", letter.ofsY, -128, 127}};
    // The fields are tried in the order listed, so a glyph 300 wide and 400 high is reported for
    // its box width alone.
    for (const Field& field : fields)
        if (field.value < field.low || field.value > field.high)
            return fieldMisfit(format, letter, field.name, field.value, field.low, field.high);
    return {};
}

std::string bitmapIndexMisfit(const char* what, const char* limit, const GlyphImage& letter, int64_t index) {
    // Only the start of a bitmap is limited: one starting at byte 1,048,575 passes, however long
    // it is, and one starting at 1,048,576 does not.
    if (index <= kLargestLvglBitmapIndex) return {};
    char reason[256];
    std::snprintf(reason, sizeof reason,
                  "the glyph bitmaps outgrow %s: letter U+%04X would start at byte %lld, "
                  "beyond %s of 1,048,575; use -b, a smaller --size or --bpp, or fewer letters",
                  what, letter.code, static_cast<long long>(index), limit);
    return reason;
}

std::string colourGlyphMisfit(const char* format, const GlyphImage& letter) {
    if (!isColourGlyph(letter)) return {};
    char reason[256];
    std::snprintf(reason, sizeof reason,
                  "letter U+%04X is a colour glyph, which the %s format cannot hold; write the font with -c, "
                  "or leave the colour font out",
                  letter.code, format);
    return reason;
}

}  // namespace glyphsmith
