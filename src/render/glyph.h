#pragma once
#include <cstdint>
#include <vector>

#include "render/glyph_image.h"

namespace glyphsmith {

// How a letter advances (--metrics box or font): by its bearing plus its
// width, or by the font's own hinted advance.
enum class Advance { BearingPlusWidth, FontAdvance };

// How the outlines are fitted to the pixel grid (--hinting): by the font's own
// hinting (FreeType's default), by FreeType's light auto-hinter (vertical
// only), or not at all.
enum class Hinting { Font, Light, None };

// A finished letter as the writers store it. One record is reused for every
// letter, so its byte storage is too.
struct Glyph {
    GlyphImage image;            // code, label, box and offsets; box 0 x 0 when not rendered
    std::vector<uint8_t> bytes;  // the bitmap as stored: one bit stream at 1 bpp, whole rows otherwise
    int32_t advance = 0;         // pixels to the next letter's pen position
    bool rendered = false;       // false: the font failed on the letter, stored as an empty glyph
    bool mapped = false;         // some font has a glyph of its own for the code
    int32_t font = 0;            // the font it came from: 0 the main one, then the fallbacks in order
};

}  // namespace glyphsmith
