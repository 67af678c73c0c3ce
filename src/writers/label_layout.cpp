/*
 * Turns UTF-8 text into the pen positions of its drawn letters and the label's size. layOutLabel
 * decodes the whole text first, so malformed input yields no letters at all, then walks the code
 * points once with a pen that returns to 0 at each line break.
 */
#include "writers/label_layout.h"

#include <algorithm>

namespace glyphsmith {

namespace {

// Decodes `text` into code points; false when it is not UTF-8.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& codes) {
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
        // follows.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t code = extra == 0 ? byte : byte & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= text.size()) return false;
            auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 would decode to 0, below 0x80), surrogates and codes past
        // Unicode's end.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        codes.push_back(code);
        i += size_t(extra) + 1;
    }
    return true;
}

bool breaksLine(uint32_t code) { return code == '\n' || code == '\r'; }

}  // namespace

bool lvglZeroWidthMark(uint32_t code) {
    return code < 0x20 || code == 0x061C || code == 0x115F || code == 0x1160 || (code >= 0x180B && code <= 0x180E) ||
           (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
           (code >= 0x205F && code <= 0x206F) || code == 0xFEFF || code == 0xF8FF;
}

int32_t placeholderAdvance(const PreviewFont& font) { return font.lineHeight / 2 + 2; }

LabelLayout layOutLabel(const PreviewFont& font, const std::string& utf8) {
    LabelLayout layout;
    std::vector<uint32_t> codes;
    if (!decodeUtf8(utf8, codes)) {
        layout.malformed = true;
        return layout;
    }
    int32_t penX = 0, lineTop = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t code = codes[i];
        // The following code as it stands, even a line break or zero-width mark; 0 at the end of
        // the text.
        uint32_t next = i + 1 < codes.size() ? codes[i + 1] : 0;
        if (breaksLine(code)) {
            if (code == '\r' && next == '\n') ++i;  // CR LF is one break
            penX = 0;
            lineTop += font.lineHeight;
            continue;
        }
        // Must come after the line break test, because line feed and carriage return are below
        // 0x20 and would be skipped here.
        if (lvglZeroWidthMark(code)) continue;
        PlacedLetter letter{penX, lineTop, code, font.find(code), 0};
        if (letter.glyph != nullptr) {
            letter.advance = font.advance(*letter.glyph, next);
        } else {
            letter.advance = placeholderAdvance(font);
            if (std::find(layout.missing.begin(), layout.missing.end(), code) == layout.missing.end())
                layout.missing.push_back(code);
        }
        layout.letters.push_back(letter);
        penX += letter.advance;
        layout.width = std::max(layout.width, penX);
    }
    // Counts the last line too, so empty text is one line high and a trailing line feed adds
    // another.
    layout.height = lineTop + font.lineHeight;
    return layout;
}

}  // namespace glyphsmith
