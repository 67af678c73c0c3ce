/*
 * Draws short labels into an indexed picture from a built-in table of tiny bitmaps. Each byte of
 * the text is looked up on its own and takes one fixed-width cell, so the width follows from the
 * byte count alone and matches what printSmall covers.
 */
#include "writers/small_print.h"

namespace glyphsmith {

namespace {

// Five rows of three pixels each, the leftmost the highest of the three bits.
struct SmallLetter {
    char letter;
    uint8_t rows[5];
};

// The '?' entry must stay: letterFor falls back on it.
constexpr SmallLetter kLetters[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {' ', {0, 0, 0, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}},
    {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'/', {1, 1, 2, 4, 4}}, {'_', {0, 0, 0, 0, 7}},
    {'#', {5, 7, 5, 7, 5}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'%', {5, 1, 2, 4, 5}},
    {'=', {0, 7, 0, 7, 0}}, {'?', {7, 1, 2, 0, 2}}, {'\'', {2, 2, 0, 0, 0}}, {'*', {0, 5, 2, 5, 0}},
};

// Lower case is folded to capitals first, as the table holds no small letters. A multi-byte UTF-8
// character comes out as one '?' per byte.
const SmallLetter& letterFor(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const SmallLetter& letter : kLetters)
        if (letter.letter == c) return letter;
    // Recurses once at most, since '?' is in the table.
    return letterFor('?');
}

}  // namespace

// The gap after the last letter is not counted: three letters at scale 2 are (3 * 4 - 1) * 2 = 22
// pixels wide.
int32_t smallPrintWidth(const std::string& text, int32_t scale) {
    return text.empty() ? 0 : (static_cast<int32_t>(text.size()) * kSmallPrintAdvance - 1) * scale;
}

void printSmall(IndexedPicture& picture, const std::string& text, int32_t x, int32_t y, int32_t scale, uint8_t ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const SmallLetter& letter = letterFor(text[i]);
        int32_t left = x + static_cast<int32_t>(i) * kSmallPrintAdvance * scale;
        for (int32_t row = 0; row < kSmallPrintHeight; ++row)
            for (int32_t column = 0; column < 3; ++column) {
                // Column 0 tests bit 2, so a row of 6 (binary 110) inks the left two columns.
                // Clear bits are skipped, which leaves the picture's background as it was.
                if (((letter.rows[row] >> (2 - column)) & 1) == 0) continue;
                for (int32_t dy = 0; dy < scale; ++dy)
                    for (int32_t dx = 0; dx < scale; ++dx)
                        picture.set(left + column * scale + dx, y + row * scale + dy, ink);
            }
    }
}

}  // namespace glyphsmith
