#include "writers/stored_bitmap.h"

#include "writers/glyph_compression.h"
#include "writers/lvgl_rle.h"
#include "writers/padded_rows.h"

namespace glyphsmith {

namespace {

void compressed(const Glyph& glyph, StoredBitmap& stored) {
    compressGlyphInto(glyph.bytes.data(), static_cast<int32_t>(glyph.bytes.size()), glyph.image.boxWidth,
                      glyph.image.rows, glyph.image.bpp, stored.bytes);
}

// An empty box, a failed letter and a depth LVGL does not decode stay empty.
void lvglRle(const Glyph& glyph, StoredBitmap& stored) {
    stored.bytes.clear();
    const GlyphImage& image = glyph.image;
    if (!glyph.rendered || image.boxWidth * image.rows == 0 || !lvglDecodesCompressed(image.bpp)) return;
    compressLvglRleInto(glyph.bytes.data(), image.boxWidth, image.rows, image.bpp, stored.bytes);
}

// Colour glyphs are stored by the model itself, in the run's colour format.
StoragePrepare marked(void (*prepare)(const Glyph&, StoredBitmap&)) {
    return [prepare](const Glyph& glyph, StoredBitmap& stored) {
        if (isColourGlyph(glyph.image)) stored.bytes.clear();
        else prepare(glyph, stored);
        stored.done = true;
    };
}

}  // namespace

StoragePrepare storagePrepareFor(const BitmapLayout& layout) {
    switch (layout.storage) {
        case BitmapStorage::Plain: return StoragePrepare();
        case BitmapStorage::Compressed: return marked(compressed);
        case BitmapStorage::LvglRle: return marked(lvglRle);
        case BitmapStorage::PaddedRows: break;
    }
    const int32_t rowStride = layout.rowStride;
    return [rowStride](const Glyph& glyph, StoredBitmap& stored) {
        if (glyph.rendered && !isColourGlyph(glyph.image)) padRows(glyph.bytes, glyph.image, rowStride, stored.bytes);
        else stored.bytes.clear();
        stored.done = true;
    };
}

const std::vector<uint8_t>& storedBytesOf(const BitmapLayout& layout, const Glyph& glyph, const StoredBitmap& stored) {
    return layout.storage == BitmapStorage::Plain ? glyph.bytes : stored.bytes;
}

}  // namespace glyphsmith
