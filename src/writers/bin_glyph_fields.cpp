#include "writers/bin_glyph_fields.h"

#include "writers/format_limits.h"

BinGlyphFields binGlyphFields(const WalkedLetter& letter) {
    const GlyphImage& image = letter.image;
    requireFieldFits("external bin", image, "advance", image.width, 0, 255);
    requireBoxFits("external bin", image, letter.ofsX, letter.ofsY);
    return BinGlyphFields{static_cast<uint8_t>(image.width), static_cast<uint8_t>(image.boxWidth),
                          static_cast<uint8_t>(image.rows), static_cast<int8_t>(letter.ofsX),
                          static_cast<int8_t>(letter.ofsY)};
}
