#pragma once
#include <cstdint>
#include <string>

#include "render/glyph_image.h"

namespace glyphsmith {

// Appends the text of `length` bytes of a compressed glyph in the
// glyph_bitmap[] initialiser: a comment naming the letter, then 16
// hexadecimal literals a line.
void appendPackedBytesText(std::string& text, const uint8_t* bytes, int32_t length, const GlyphImage& image);

// Appends one glyph's bitmap bytes as the text of the glyph_bitmap[]
// initialiser to `text`: a comment naming the letter, hexadecimal literals one
// line per rowBytes bytes, and at 2, 4 and 8 bpp a shade preview behind each
// line. A trimmed glyph whose rows end inside a byte goes 16 literals a line
// without a preview at 2 and 4 bpp.
void appendGlyphBitmapText(std::string& text, const uint8_t* bytes, const GlyphImage& image);

}  // namespace glyphsmith
