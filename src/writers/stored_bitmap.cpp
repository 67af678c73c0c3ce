#include "writers/stored_bitmap.h"

#include "writers/empty_edges.h"
#include "writers/glyph_compression.h"
#include "writers/lvgl_rle.h"
#include "writers/padded_rows.h"

namespace glyphsmith {

namespace {

// What a storage works on: the glyph's own box and bytes, or, trimmed, those
// without its empty edges.
struct Pixels {
    const GlyphImage& image;
    const std::vector<uint8_t>& bytes;
};

void compressed(const Glyph&, const Pixels& pixels, StoredBitmap& stored) {
    const GlyphImage& image = pixels.image;
    compressGlyphInto(pixels.bytes.data(), static_cast<int32_t>(pixels.bytes.size()), image.boxWidth, image.rows,
                      image.bpp, stored.bytes);
}

// An empty box, a failed letter and a depth LVGL does not decode stay empty.
void lvglRle(const Glyph& glyph, const Pixels& pixels, StoredBitmap& stored) {
    stored.bytes.clear();
    const GlyphImage& image = pixels.image;
    if (!glyph.rendered || image.boxWidth * image.rows == 0 || !lvglDecodesCompressed(image.bpp)) return;
    compressLvglRleInto(pixels.bytes.data(), image.boxWidth, image.rows, image.bpp, stored.bytes);
}

// Plain storage keeps the bytes as they are (trimmed: in stored.inked).
void plain(const Glyph&, const Pixels&, StoredBitmap&) {}

// Colour glyphs are stored by the model itself, in the run's colour format,
// as rendered; so is a failed letter's empty bitmap.
template <typename Prepare>
StoragePrepare marked(bool trimmed, Prepare prepare) {
    return [trimmed, prepare](const Glyph& glyph, StoredBitmap& stored) {
        stored.trimmed = trimmed && glyph.rendered && !isColourGlyph(glyph.image);
        if (isColourGlyph(glyph.image)) {
            stored.bytes.clear();
        } else if (stored.trimmed) {
            dropEmptyEdges(glyph.image, glyph.bytes, stored.image, stored.inked);
            prepare(glyph, Pixels{stored.image, stored.inked}, stored);
        } else {
            prepare(glyph, Pixels{glyph.image, glyph.bytes}, stored);
        }
        stored.done = true;
    };
}

}  // namespace

StoragePrepare storagePrepareFor(const BitmapLayout& layout) {
    switch (layout.storage) {
        case BitmapStorage::Plain: return layout.trimmed ? marked(true, plain) : StoragePrepare();
        case BitmapStorage::Compressed: return marked(layout.trimmed, compressed);
        case BitmapStorage::LvglRle: return marked(layout.trimmed, lvglRle);
        case BitmapStorage::PaddedRows: break;
    }
    const int32_t rowStride = layout.rowStride;
    return marked(layout.trimmed, [rowStride](const Glyph& glyph, const Pixels& pixels, StoredBitmap& stored) {
        if (glyph.rendered) padRows(pixels.bytes, pixels.image, rowStride, stored.bytes);
        else stored.bytes.clear();
    });
}

const std::vector<uint8_t>& storedBytesOf(const BitmapLayout& layout, const Glyph& glyph, const StoredBitmap& stored) {
    if (layout.storage != BitmapStorage::Plain) return stored.bytes;
    return layout.trimmed && stored.trimmed ? stored.inked : glyph.bytes;
}

const GlyphImage& storedImageOf(const BitmapLayout& layout, const Glyph& glyph, const StoredBitmap& stored) {
    return layout.trimmed && stored.trimmed ? stored.image : glyph.image;
}

}  // namespace glyphsmith
