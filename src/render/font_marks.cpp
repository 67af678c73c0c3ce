/*
 * Reads a face's cap height, x height and underline from its OS/2 and post tables and scales them
 * to pixels, leaving unset whatever the tables lack.
 */
#include "render/font_marks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace glyphsmith {

namespace {

// Font units at the face's size, rounded to whole pixels (half a pixel up).
int32_t scaledPixels(FT_Face face, FT_Short units) {
    FT_Long fixed26_6 = FT_MulFix(units, face->size->metrics.y_scale);
    // In 64ths of a pixel, 96 (1.5) gives 2 and -96 gives -1.
    return static_cast<int32_t>((fixed26_6 + 32) >> 6);
}

std::optional<int32_t> heightOf(FT_Face face, FT_Short units) {
    // No value here makes FontRenderer::marks() measure the drawn letter instead.
    if (units <= 0) return std::nullopt;
    return scaledPixels(face, units);
}

}  // namespace

TableMarks tableMarks(FT_Face face) {
    TableMarks marks;
    if (!face || !face->size || !FT_IS_SCALABLE(face)) return marks;
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType sets version 0xFFFF when the font has no OS/2 table.
    if (os2 && os2->version != 0xFFFF && os2->version >= 2) {
        marks.capHeight = heightOf(face, os2->sCapHeight);
        marks.xHeight = heightOf(face, os2->sxHeight);
    }
    auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // Both underline values are set together: FontRenderer::marks() tests only the thickness
    // before reading both.
    if (post && post->underlineThickness > 0) {
        marks.underlinePosition = scaledPixels(face, post->underlinePosition);
        marks.underlineThickness = std::max(1, scaledPixels(face, post->underlineThickness));
    }
    return marks;
}

}  // namespace glyphsmith
