#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/glyph.h"

namespace glyphsmith {

// How a font stores each glyph's bitmap: as rendered, compressed by the
// generated decoder's code, by LVGL's own RLE, or with every row padded.
enum class BitmapStorage { Plain, Compressed, LvglRle, PaddedRows };

// The way the stored bitmaps lie in a font.
struct BitmapLayout {
    BitmapStorage storage = BitmapStorage::Plain;
    int32_t rowStride = 1;    // PaddedRows: each row padded to a multiple of this many bytes
    int32_t bitmapAlign = 1;  // each glyph's bitmap starts at a multiple of this many bytes
    bool trimmed = false;     // each coverage glyph's empty edge rows and columns dropped first (empty_edges.h)
};

// One glyph's bitmap as stored. Like the glyph, one record is reused for
// every letter; it travels beside the glyph through a parallel glyph stream.
struct StoredBitmap {
    std::vector<uint8_t> bytes;  // with Plain storage untrimmed unused: the glyph's own bytes are stored
    GlyphImage image;            // when `trimmed`: the box and offsets as stored
    std::vector<uint8_t> inked;  // when `trimmed`: the pixels of that box, before the storage's own work
    bool trimmed = false;        // the preparation dropped this glyph's empty edges
    bool done = false;           // the storage's work has run on this glyph
    std::string text;            // the glyph's text in a C form's bitmap array, when a worker made it (glyph_text.h)
};

// The work `layout` needs on one finished glyph, which needs nothing but the
// glyph, so a parallel glyph stream may run it on its workers; empty for
// Plain storage untrimmed. It marks what it made done.
using StoragePrepare = std::function<void(const Glyph& glyph, StoredBitmap& stored)>;
StoragePrepare storagePrepareFor(const BitmapLayout& layout);

// The bytes stored for `glyph`: its own with Plain storage untrimmed, else
// what the storage's preparation made of it.
const std::vector<uint8_t>& storedBytesOf(const BitmapLayout& layout, const Glyph& glyph, const StoredBitmap& stored);

// The box and offsets stored for `glyph`: its own, or trimmed those the
// preparation found. A failed letter and a colour glyph keep their own.
const GlyphImage& storedImageOf(const BitmapLayout& layout, const Glyph& glyph, const StoredBitmap& stored);

}  // namespace glyphsmith
