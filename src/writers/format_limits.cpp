#include "writers/format_limits.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

namespace glyphsmith {

void requireFieldFits(const char* format, const GlyphImage& letter, const char* field, int64_t value,
                      int64_t low, int64_t high) {
    if (value >= low && value <= high) return;
    char reason[256];
    std::snprintf(reason, sizeof reason,
                  "letter U+%04X does not fit the %s format: its %s is %" PRId64
                  ", outside %" PRId64 "..%" PRId64 "; use a smaller --size or fewer letters",
                  letter.code, format, field, value, low, high);
    throw std::runtime_error(reason);
}

void requireBoxFits(const char* format, const GlyphImage& letter, int32_t ofsX, int32_t ofsY) {
    requireFieldFits(format, letter, "box width", letter.boxWidth, 0, 255);
    requireFieldFits(format, letter, "box height", letter.rows, 0, 255);
    requireFieldFits(format, letter, "x offset", ofsX, -128, 127);
    requireFieldFits(format, letter, "y offset", ofsY, -128, 127);
}

}  // namespace glyphsmith
