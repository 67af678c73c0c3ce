#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writers/preview_font.h"

namespace glyphsmith {

// One letter of a label where LVGL 9 puts it: its pen position on its line.
struct PlacedLetter {
    int32_t penX = 0;
    int32_t lineTop = 0;
    uint32_t code = 0;
    const PreviewGlyph* glyph = nullptr;  // nullptr: the font lacks it, LVGL draws its placeholder box
    int32_t advance = 0;
};

// A label of the font's text laid out as LVGL 9 does it for a label that
// takes its text's size: lines broken only at line feeds (and carriage
// returns), each line's pen moving by the letters' advances with the
// kerning of each letter and the one after it, lines one line height apart.
struct LabelLayout {
    int32_t width = 0;   // the longest line
    int32_t height = 0;  // one line height per line
    std::vector<PlacedLetter> letters;  // drawn letters only: no line breaks, no zero-width marks
    std::vector<uint32_t> missing;      // the letters the font lacks, each once, in order of appearance
    bool malformed = false;             // the text is not UTF-8: nothing laid out
};

LabelLayout layOutLabel(const PreviewFont& font, const std::string& utf8);

// Whether LVGL treats `code` as a mark of no width that it never draws.
bool lvglZeroWidthMark(uint32_t code);

// The advance LVGL 9 gives a letter the font lacks (its placeholder box is that wide).
int32_t placeholderAdvance(const PreviewFont& font);

}  // namespace glyphsmith
