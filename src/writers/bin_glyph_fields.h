#pragma once
#include <cstdint>
#include <string>

#include "render/glyph_image.h"

namespace glyphsmith {

// The five 8-bit descriptor fields both binary levels store for a glyph.
struct BinGlyphFields {
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
};

// Checks every field against its 8 bits: the fields, or the reason naming
// the letter and the value that does not fit in `misfit`.
BinGlyphFields binGlyphFields(const GlyphImage& image, int32_t advance, std::string& misfit);

// The fields of a glyph checked already (as it entered the font's model).
BinGlyphFields binGlyphFieldsOf(const GlyphImage& image, int32_t advance);

}  // namespace glyphsmith
