/*
 * Turns the bytes a font stores for one glyph back into the packed bitmap of its box. Plain and
 * padded rows are copied once their length is checked; each compressed form has its own decoder.
 * Both decoders pull bits from a BitReader, rebuild the picture at a byte per pixel, since later
 * pixels depend on earlier ones, and pack it last. The reader remembers running out of input, so
 * the decoders test `overrun` before returning instead of after each read.
 */
#include "writers/stored_bitmap_reader.h"

#include <cstddef>

#include "writers/lvgl_rle.h"
#include "writers/packed_bits.h"
#include "writers/padded_rows.h"

namespace glyphsmith {

namespace {

constexpr int32_t kAboveOrder = 1;  // the exp-Golomb orders of the generated decoder's runs
constexpr int32_t kLeftOrder = 0;
constexpr int32_t kRleOnesBeforeCount = 11;  // LVGL's RLE: after this many 1 bits a 6-bit count follows

// Most significant bit first; reading past the end sets `overrun`.
struct BitReader {
    const uint8_t* bytes;
    size_t length;
    size_t bit = 0;
    bool overrun = false;
    // Three bits of 0xA0 give 5. Past the end the position stays put, so later bits fail too; a
    // count of 0 reads nothing and gives 0.
    uint32_t get(int32_t count) {
        uint32_t value = 0;
        for (int32_t i = 0; i < count; ++i, ++bit) {
            if (bit / 8 >= length) {
                overrun = true;
                return 0;
            }
            value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        }
        return value;
    }
};

// The pixels, one a byte, as one bit stream of `bpp` bits each.
std::vector<uint8_t> packPixels(const std::vector<uint8_t>& pixels, int32_t bpp) {
    std::vector<uint8_t> packed((pixels.size() * size_t(bpp) + 7) / 8, 0);
    for (size_t i = 0; i < pixels.size(); ++i) putPixel(packed.data(), i, bpp, pixels[i]);
    return packed;
}

enum class Token { Literal, AboveRun, LeftRun };

// A run's length from its exp-Golomb code of `order`.
size_t runLength(BitReader& in, int32_t order) {
    int32_t zeros = 0;
    while (!in.overrun && in.get(1) == 0) ++zeros;
    // Bounds the shift below, which must stay within 32 bits.
    if (zeros > 24) {
        in.overrun = true;
        return 0;
    }
    // With order 1 the bits 0 1 0 1 hold one zero, so value is 4 | 1 = 5 and the length 5 - 2 + 1
    // = 4.
    uint32_t value = (1u << (zeros + order)) | in.get(zeros + order);
    return size_t(value) - (size_t(1) << order) + 1;
}

// The generated decoder's compression (see compressGlyph).
Failure decodeCompressed(const GlyphImage& image, BitReader& in, std::vector<uint8_t>& rows) {
    const size_t width = size_t(image.boxWidth), count = width * size_t(image.rows);
    std::vector<uint8_t> pixels;
    pixels.reserve(count);
    auto above = [&](size_t i) -> uint8_t { return i >= width ? pixels[i - width] : 0; };
    Token previous = Token::Literal;
    while (pixels.size() < count) {
        Token token = Token::Literal;
        if (in.get(1) == 1) {
            // A run is never followed by one of its own kind, so after a run a single 1 bit means
            // the other kind.
            if (previous == Token::Literal) token = in.get(1) == 0 ? Token::AboveRun : Token::LeftRun;
            else token = previous == Token::AboveRun ? Token::LeftRun : Token::AboveRun;
        }
        if (in.overrun) break;
        size_t i = pixels.size();
        if (token == Token::Literal) {
            // At 1 bpp a literal has no value bits: it is the pixel above, flipped.
            pixels.push_back(image.bpp > 1 ? static_cast<uint8_t>(in.get(image.bpp)) : static_cast<uint8_t>(above(i) ^ 1u));
        } else {
            size_t length = runLength(in, token == Token::AboveRun ? kAboveOrder : kLeftOrder);
            if (in.overrun || length > count - i) return "a compressed glyph's run passes the end of its box";
            for (size_t k = 0; k < length; ++k) {
                size_t at = pixels.size();
                // A run may cross rows: `above` can read pixels this same run added, and a left
                // run restarts from 0 at each row's first pixel.
                pixels.push_back(token == Token::AboveRun ? above(at) : at % width != 0 ? pixels[at - 1] : 0);
            }
        }
        previous = token;
    }
    if (in.overrun) return "a compressed glyph's stream ends before its box is full";
    rows = packPixels(pixels, image.bpp);
    return {};
}

// LVGL's own RLE and its row prefilter (see compressLvglRle).
Failure decodeLvglRle(const GlyphImage& image, BitReader& in, std::vector<uint8_t>& rows) {
    const size_t width = size_t(image.boxWidth), count = width * size_t(image.rows);
    std::vector<uint8_t> pixels;
    pixels.reserve(count);
    uint8_t previous = 0;
    bool first = true;
    auto literal = [&] {
        previous = static_cast<uint8_t>(in.get(image.bpp));
        pixels.push_back(previous);
    };
    while (pixels.size() < count && !in.overrun) {
        uint8_t before = previous;
        literal();
        // Two equal pixels open a run; `first` keeps an opening 0 from matching the initial
        // `previous`.
        bool repeats = !first && previous == before;
        first = false;
        if (!repeats) continue;
        for (int32_t ones = 0; pixels.size() < count && !in.overrun;) {
            if (in.get(1) == 0) {
                if (pixels.size() < count) literal();
                break;
            }
            pixels.push_back(previous);
            if (++ones < kRleOnesBeforeCount) continue;
            // The count is one more than the pixels it adds: 5 here makes a run of 2 + 11 + 4 =
            // 17. Zero is refused, as more - 1 would wrap.
            uint32_t more = in.get(6);
            if (more == 0 || size_t(more - 1) > count - pixels.size()) return "an RLE glyph's count passes the end of its box";
            pixels.insert(pixels.end(), more - 1, previous);
            if (pixels.size() < count) literal();
            break;
        }
    }
    if (in.overrun) return "an RLE glyph's stream ends before its box is full";
    // Rows are stored XORed with the row above, so they must be restored top down: a 3 below a
    // restored 5 becomes 6.
    for (size_t i = width; i < count; ++i) pixels[i] ^= pixels[i - width];
    rows = packPixels(pixels, image.bpp);
    return {};
}

}  // namespace

Failure readStoredBitmap(const BitmapLayout& layout, const GlyphImage& image, const uint8_t* stored, int32_t length,
                         std::vector<uint8_t>& rows) {
    // Filled again only after the checks pass, so a failure leaves `rows` empty.
    rows.clear();
    const int32_t plainLength = glyphBitmapLength(image);
    if (image.boxWidth * image.rows == 0) return {};
    if (length <= 0) return "a glyph with pixels has no stored bytes";
    BitReader in{stored, size_t(length)};
    switch (layout.storage) {
        case BitmapStorage::Compressed:
            // The length alone marks a raw glyph, so a compressed stream must never be exactly as
            // long as the plain bitmap.
            if (length != plainLength) return decodeCompressed(image, in, rows);
            break;  // stored raw: it did not shrink
        case BitmapStorage::LvglRle:
            if (lvglDecodesCompressed(image.bpp)) return decodeLvglRle(image, in, rows);
            break;
        case BitmapStorage::PaddedRows: {
            const int32_t padded = paddedRowBytes(image.rowBytes, layout.rowStride);
            // Keeps the row copies below inside the stored bytes.
            if (length != padded * image.rows) return "a padded glyph's length is not its rows'";
            for (int32_t y = 0; y < image.rows; ++y)
                rows.insert(rows.end(), stored + size_t(y) * size_t(padded), stored + size_t(y) * size_t(padded) + size_t(image.rowBytes));
            return {};
        }
        case BitmapStorage::Plain: break;
    }
    if (length != plainLength) return "a stored glyph's length is not its box's";
    rows.assign(stored, stored + length);
    return {};
}

}  // namespace glyphsmith
