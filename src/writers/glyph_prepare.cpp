/*
 * Picks the work a writer needs done on one glyph before recording it, and wraps that work so the
 * record is marked done afterwards; walkGlyphs reads that mark to skip glyphs a stream has already
 * prepared.
 */
#include "writers/glyph_prepare.h"

#include "writers/array_font_writer.h"
#include "writers/glyph_compression.h"
#include "writers/lvgl_rle.h"

namespace glyphsmith {

namespace {

GlyphPrepare marked(void (*prepare)(const Glyph&, Prepared&)) {
    return [prepare](const Glyph& glyph, Prepared& prepared) {
        prepare(glyph, prepared);
        prepared.done = true;
    };
}

}  // namespace

GlyphPrepare glyphPrepareFor(OutputForm form, bool compress, int32_t rowStride) {
    // Padded array rows take this branch whatever `compress` says.
    if (form == OutputForm::Array && rowStride > 1)
        return [rowStride](const Glyph& glyph, Prepared& prepared) {
            prepareAlignedArrayGlyph(glyph, prepared, rowStride);
            prepared.done = true;
        };
    if (form == OutputForm::Array) return marked(compress ? prepareCompressedArrayGlyph : prepareArrayGlyph);
    // The empty function tells the walk that there is nothing to prepare.
    if (form == OutputForm::LvglBinary) return compress ? marked(prepareLvglRleGlyph) : GlyphPrepare();
    return compress ? marked(prepareCompressedGlyph) : GlyphPrepare();
}

}  // namespace glyphsmith
