/*
 * Encodes a code as zero-terminated UTF-8, choosing the length by range; the longest form, four
 * bytes and the zero, fills the label exactly.
 */
#include "render/glyph_label.h"

namespace glyphsmith {

void writeGlyphLabel(uint32_t code, char (&label)[5]) {
    auto put = [&label](int at, unsigned value) { label[at] = static_cast<char>(value); };
    if (code < 0x80) {
        put(0, code);
        put(1, 0);
    } else if (code < 0x800) {
        put(0, 0xC0 | (code >> 6));
        put(1, 0x80 | (code & 0x3F));
        put(2, 0);
    } else if (code < 0x10000) {
        // 0x20AC gives E2 82 AC: its top 4 bits, then two groups of 6.
        put(0, 0xE0 | (code >> 12));
        put(1, 0x80 | ((code >> 6) & 0x3F));
        put(2, 0x80 | (code & 0x3F));
        put(3, 0);
    } else {
        put(0, 0xF0 | (code >> 18));
        put(1, 0x80 | ((code >> 12) & 0x3F));
        put(2, 0x80 | ((code >> 6) & 0x3F));
        put(3, 0x80 | (code & 0x3F));
        put(4, 0);
    }
}

}  // namespace glyphsmith
