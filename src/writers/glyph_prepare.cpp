#include "writers/glyph_prepare.h"

#include "writers/array_font_writer.h"
#include "writers/glyph_compression.h"

namespace glyphsmith {

GlyphPrepare glyphPrepareFor(OutputForm form, bool compress) {
    if (form == OutputForm::Array) return compress ? prepareCompressedArrayGlyph : prepareArrayGlyph;
    return compress ? GlyphPrepare(prepareCompressedGlyph) : GlyphPrepare();
}

}  // namespace glyphsmith
