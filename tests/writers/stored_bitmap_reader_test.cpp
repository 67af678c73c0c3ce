// The pictures read every glyph back from the bitmap as the font stores it:
// each storage (plain, the generated decoder's compression, LVGL's RLE,
// padded rows) gives back the bitmap as rendered, and a stream cut short is
// a failure, not a picture.
#include <gtest/gtest.h>

#include <random>

#include "writers/stored_bitmap.h"
#include "writers/stored_bitmap_reader.h"

namespace glyphsmith {
namespace {

// A glyph whose pixels are flat areas, long runs and noise, as letters are.
Glyph patternGlyph(int32_t width, int32_t rows, int32_t bpp, uint32_t seed) {
    Glyph glyph;
    GlyphImage& image = glyph.image;
    image.code = 'A';
    image.width = width;
    image.boxWidth = bpp == 2 ? (width + 3) / 4 * 4 : bpp == 4 ? (width + 1) / 2 * 2 : width;
    image.rows = rows;
    image.bpp = bpp;
    image.rowBytes = (image.boxWidth * bpp + 7) / 8;
    glyph.rendered = true;
    std::mt19937 random(seed);
    const uint32_t top = (1u << bpp) - 1;
    std::vector<uint8_t> pixels(size_t(image.boxWidth) * size_t(rows), 0);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t kind = (seed + uint32_t(y / 3)) % 4;
            uint32_t value = kind == 0 ? 0 : kind == 1 ? top : kind == 2 ? random() % (top + 1) : (x < width / 2 ? top : 0);
            pixels[size_t(y) * size_t(image.boxWidth) + size_t(x)] = static_cast<uint8_t>(value);
        }
    glyph.bytes.assign(size_t(glyphBitmapLength(image)), 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // One bit stream at 1 bpp; at 2, 4 and 8 bpp the raised box makes rows whole bytes, the same stream.
        size_t bit = i * size_t(bpp);
        glyph.bytes[bit / 8] |= static_cast<uint8_t>(pixels[i] << (8 - bpp - bit % 8));
    }
    return glyph;
}

struct StorageCase {
    const char* name;
    BitmapLayout layout;
    std::vector<int32_t> depths;
};

void PrintTo(const StorageCase& c, std::ostream* out) { *out << c.name; }

class StoredBitmapReadBack : public testing::TestWithParam<StorageCase> {};

TEST_P(StoredBitmapReadBack, GivesTheBitmapAsRendered) {
    const StorageCase& c = GetParam();
    StoragePrepare prepare = storagePrepareFor(c.layout);
    for (int32_t bpp : c.depths)
        for (auto [width, rows] : {std::pair{1, 1}, {7, 3}, {24, 30}, {120, 90}, {255, 2}})
            for (uint32_t seed = 0; seed < 4; ++seed) {
                SCOPED_TRACE(std::to_string(bpp) + " bpp, " + std::to_string(width) + " x " + std::to_string(rows) +
                             ", pattern " + std::to_string(seed));
                Glyph glyph = patternGlyph(width, rows, bpp, seed);
                StoredBitmap stored;
                if (prepare) prepare(glyph, stored);
                const std::vector<uint8_t>& bytes = storedBytesOf(c.layout, glyph, stored);
                std::vector<uint8_t> rows;
                Failure why = readStoredBitmap(c.layout, glyph.image, bytes.data(), int32_t(bytes.size()), rows);
                ASSERT_FALSE(why) << why;
                EXPECT_EQ(rows, glyph.bytes);
                bool raw = int32_t(bytes.size()) == glyphBitmapLength(glyph.image);
                if (raw || c.layout.storage == BitmapStorage::Plain) continue;
                // Half the stream cannot fill the box (LVGL's RLE ends with a zero byte its reader looks ahead to).
                size_t half = (bytes.size() - (c.layout.storage == BitmapStorage::LvglRle ? 1 : 0)) / 2;
                Failure cut = readStoredBitmap(c.layout, glyph.image, bytes.data(), int32_t(half), rows);
                EXPECT_TRUE(cut.failed()) << bytes.size() << " bytes cut to " << half;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Storages, StoredBitmapReadBack,
    testing::Values(StorageCase{"Plain", {BitmapStorage::Plain, 1, 1}, {1, 2, 4, 8}},
                    StorageCase{"Compressed", {BitmapStorage::Compressed, 1, 1}, {1, 2, 4, 8}},
                    StorageCase{"LvglRle", {BitmapStorage::LvglRle, 1, 1}, {2, 4}},
                    StorageCase{"PaddedRows", {BitmapStorage::PaddedRows, 64, 1}, {8}}),
    [](const testing::TestParamInfo<StorageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace glyphsmith
