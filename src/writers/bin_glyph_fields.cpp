/*
 * Narrows a glyph's measures to 8-bit descriptor fields, in one form that checks them and reports
 * a misfit and one that does not.
 */
#include "writers/bin_glyph_fields.h"

#include "writers/format_limits.h"

namespace glyphsmith {

BinGlyphFields binGlyphFields(const GlyphImage& image, int32_t advance, std::string& misfit) {
    misfit = colourGlyphMisfit("external bin", image);
    if (misfit.empty()) misfit = fieldMisfit("external bin", image, "advance", advance, 0, 255);
    if (misfit.empty()) misfit = boxMisfit("external bin", image);
    // Filled even after a misfit, when a cast may wrap (advance 256 becomes 0), so misfit must be
    // read first.
    return binGlyphFieldsOf(image, advance);
}

BinGlyphFields binGlyphFieldsOf(const GlyphImage& image, int32_t advance) {
    return BinGlyphFields{static_cast<uint8_t>(advance), static_cast<uint8_t>(image.boxWidth),
                          static_cast<uint8_t>(image.rows), static_cast<int8_t>(image.ofsX),
                          static_cast<int8_t>(image.ofsY)};
}

}  // namespace glyphsmith
