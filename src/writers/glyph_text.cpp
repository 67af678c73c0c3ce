/*
 * Makes the C text of stored glyph bitmaps and keeps texts made ahead until they are written. The
 * storage layout and the stored length decide how a bitmap is printed.
 */
#include "writers/glyph_text.h"

#include "writers/bitmap_dump.h"
#include "writers/padded_rows.h"

namespace glyphsmith {

void appendStoredGlyphText(std::string& text, const BitmapLayout& layout, const GlyphImage& image,
                           const uint8_t* stored, int32_t length) {
    if (layout.storage == BitmapStorage::PaddedRows) {
        GlyphImage padded = image;
        padded.rowBytes = paddedRowBytes(image.rowBytes, layout.rowStride);
        padded.boxWidth = padded.rowBytes;
        return appendGlyphBitmapText(text, stored, padded);
    }
    // Compressed storage keeps a glyph raw when packing does not shrink it, so a length equal to
    // the rendered one means plain rows.
    if (length == glyphBitmapLength(image)) return appendGlyphBitmapText(text, stored, image);
    appendPackedBytesText(text, stored, length, image);
}

void makeGlyphText(const BitmapLayout& layout, const Glyph& glyph, StoredBitmap& stored) {
    // Cleared before the early return, so a reused record never shows the text of an earlier
    // glyph.
    stored.text.clear();
    if (!glyph.rendered || isColourGlyph(glyph.image)) return;
    const GlyphImage& image = storedImageOf(layout, glyph, stored);
    const std::vector<uint8_t>& bytes = storedBytesOf(layout, glyph, stored);
    const bool inked = image.boxWidth * image.rows != 0;  // as the model measures a glyph's stored length
    appendStoredGlyphText(stored.text, layout, image, bytes.data(), inked ? static_cast<int32_t>(bytes.size()) : 0);
}

void GlyphTexts::keep(size_t glyph, std::string& made) {
    if (made.empty()) return;
    const size_t index = glyph - from;
    if (texts.size() <= index) texts.resize(index + 1);
    // With `from` 10 and nothing kept yet, keeping glyph 12 clears entries 0 and 1, fills entry 2
    // and sets `used` to 3.
    for (; used < index; ++used) texts[used].clear();  // glyphs of no text of their own
    std::swap(texts[index], made);
    made.clear();
    used = index + 1;
}

void GlyphTexts::writtenUpTo(size_t glyph) {
    from = glyph;
    // The strings stay in place as room; `used` alone says which of them count.
    used = 0;
}

std::string_view GlyphTexts::of(size_t glyph) const {
    if (glyph < from || glyph - from >= used) return {};
    return texts[glyph - from];
}

}  // namespace glyphsmith
