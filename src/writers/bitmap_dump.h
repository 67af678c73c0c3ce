#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "render/glyph_image.h"

namespace glyphsmith {

// Writes one glyph's bitmap bytes into the glyph_bitmap[] initialiser: a
// comment naming the letter, hexadecimal literals one line per rowBytes bytes,
// and at 2, 4 and 8 bpp a shade preview behind each line.
void dumpGlyphBitmap(std::FILE* file, const uint8_t* bytes, const GlyphImage& image);

// Same, building the text in `buffer` (its storage reused, its old content ignored) and
// writing it with one fwrite.
void dumpGlyphBitmap(std::FILE* file, const uint8_t* bytes, const GlyphImage& image,
                     std::string& buffer);

// Appends the text of `length` bytes of a compressed glyph in the
// glyph_bitmap[] initialiser: a comment naming the letter, then 16
// hexadecimal literals a line.
void appendPackedBytesText(std::string& text, const uint8_t* bytes, int32_t length, const GlyphImage& image);

// Appends the text that dumpGlyphBitmap writes for this glyph to `text`.
void appendGlyphBitmapText(std::string& text, const uint8_t* bytes, const GlyphImage& image);

}  // namespace glyphsmith
