#include "writers/bin_glyph_fields.h"

#include <algorithm>

#include "writers/format_limits.h"

namespace glyphsmith {

BinGlyphFields binGlyphFields(const WalkedLetter& letter) {
    const GlyphImage& image = letter.image;
    // the same advance as the C-array form: the left bearing is part of the letter's room
    int32_t advance = std::max(0, letter.ofsX + image.width);
    requireFieldFits("external bin", image, "advance", advance, 0, 255);
    requireBoxFits("external bin", image, letter.ofsX, letter.ofsY);
    return BinGlyphFields{static_cast<uint8_t>(advance), static_cast<uint8_t>(image.boxWidth),
                          static_cast<uint8_t>(image.rows), static_cast<int8_t>(letter.ofsX),
                          static_cast<int8_t>(letter.ofsY)};
}

}  // namespace glyphsmith
