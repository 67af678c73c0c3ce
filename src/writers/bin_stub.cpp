/*
 * Supplies what both binary levels share: the refusal, bitmap layout and fit check that their font
 * forms hold, and the opening, closing and read-function values of the C stub.
 */
#include "writers/bin_stub.h"

#include "writers/bin_glyph_fields.h"
#include "writers/c_text_blocks.h"
#include "writers/font_object.h"
#include "writers/kern_c_text.h"
#include "writers/number_text.h"

namespace glyphsmith {

Failure binFontRefusal(const FontFacts&, const std::vector<uint32_t>&) { return generatedTextsFailure(); }

BitmapLayout binBitmapLayout(const FontFacts& facts) {
    BitmapLayout layout;
    if (facts.compress) layout.storage = BitmapStorage::Compressed;
    // Compression brings trimming with it, even when facts.trim is off.
    layout.trimmed = facts.trim || facts.compress;
    return layout;
}

GlyphFit binGlyphFit(const FontFacts&) {
    // The fields are built only to learn the misfit and are then dropped; an empty result means
    // the glyph fits. The 64-bit argument plays no part.
    return [](const GlyphImage& image, int32_t advance, int64_t) {
        std::string misfit;
        binGlyphFields(image, advance, misfit);
        return misfit;
    };
}

void putBinStubOpen(CText& out) { out.put(cTextBlocks().IncludeBlock + "\n"); }

void putBinStubClose(CText& out, const FontModel& model, BinLevel level) {
    if (!model.kerning.empty()) putKernTable(out, model.kerning);
    putFontObject(out, cTextBlocks().BinFontObjectBlock, model, static_cast<int>(level));
}

std::vector<TextField> readFunctionFields(const FontFacts& facts, int32_t bufferBytes, const BinImage& image) {
    return {{"buffer_bytes", bufferBytes}, {"read_function", facts.readFunction}, {"bin_bytes", image.bytes},
            {"bin_crc", hex8(image.crc)}, {"object_name", facts.objectName}};
}

}  // namespace glyphsmith
