#pragma once
#include <cstdint>

#include "writers/letter_walk.h"

namespace glyphsmith {

// The five 8-bit descriptor fields both binary levels store for a glyph.
struct BinGlyphFields {
    uint8_t adv_w;  // the bitmap width alone
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
};

// Checks every field against its 8 bits and returns them; throws naming the
// letter and the value that does not fit.
BinGlyphFields binGlyphFields(const WalkedLetter& letter);

}  // namespace glyphsmith
