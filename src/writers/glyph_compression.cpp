#include "writers/glyph_compression.h"

#include <cstddef>
#include <cstring>

#include "writers/packed_bits.h"

namespace glyphsmith {

namespace {

constexpr int32_t kAboveOrder = 1;
constexpr int32_t kLeftOrder = 0;

// Past the limit a token may add two flushes of four bytes, and finish four more.
constexpr std::size_t kTokenRoom = 16;

// The token code and a run's length minus one in exp-Golomb code of `order`
// (zeros, then the value plus 2^order in binary), in one put: a glyph of at
// most 65,025 pixels keeps the value below 2^16, so code and length take at
// most 2 + 31 bits, of which the code's own bits come first.
[[gnu::always_inline]] inline void putRun(BitWriter& out, uint32_t code, int32_t codeBits, uint32_t lengthMinusOne,
                                          int32_t order) {
    const uint32_t value = lengthMinusOne + (1u << order);
    const int32_t width = 31 - __builtin_clz(value);
    const int32_t lengthBits = 2 * width - order + 1;
    if (codeBits + lengthBits <= 32) return out.put(code << lengthBits | value, codeBits + lengthBits);
    out.put(code, codeBits);
    out.put(value, lengthBits);
}

// One byte a pixel after a row of zeros, so the pixel above pixel i is at i - width without a test.
template <int32_t Bpp>
void unpackBelowZeros(const uint8_t* stored, int32_t count, int32_t width, std::vector<uint8_t>& pixels) {
    pixels.assign(static_cast<std::size_t>(width), 0);
    pixels.resize(static_cast<std::size_t>(width) + static_cast<std::size_t>(count));
    uint8_t* to = pixels.data() + width;
    constexpr int32_t kPerByte = 8 / Bpp;
    constexpr uint32_t kMask = (1u << Bpp) - 1u;
    const int32_t whole = count / kPerByte;
    if constexpr (Bpp == 8) {
        std::memcpy(to, stored, static_cast<std::size_t>(whole));
    } else {
        static const PixelsOfByte<Bpp> table;
        for (int32_t b = 0; b < whole; ++b, to += kPerByte) std::memcpy(to, table.pixels[stored[b]], kPerByte);
    }
    for (int32_t k = 0; k < count - whole * kPerByte; ++k)
        to[k] = static_cast<uint8_t>((stored[whole] >> (8 - Bpp * (k + 1))) & kMask);
}

void unpackBelowZeros(const uint8_t* stored, int32_t count, int32_t width, int32_t bpp, std::vector<uint8_t>& pixels) {
    switch (bpp) {
        case 1: return unpackBelowZeros<1>(stored, count, width, pixels);
        case 2: return unpackBelowZeros<2>(stored, count, width, pixels);
        case 4: return unpackBelowZeros<4>(stored, count, width, pixels);
        default: return unpackBelowZeros<8>(stored, count, width, pixels);
    }
}

enum class Token { Literal, AboveRun, LeftRun };

// The packed stream into `out`: its length, or 0 once it reaches `limit` bytes (it would be stored raw).
template <int32_t Bpp>
std::size_t encode(const uint8_t* px, std::size_t count, std::size_t w, std::size_t limit, uint8_t* out) {
    const uint8_t* above = px - w;  // above[i]: the pixel above px[i], 0 above the first row
    std::size_t rowStart = 0;       // where the row of pixel i begins
    BitWriter bits{out};
    const uint8_t* const full = out + limit;  // a stream that reaches it is stored raw
    Token previous = Token::Literal;
    for (std::size_t i = 0; i < count;) {
        if (bits.at >= full) return 0;
        if (i - rowStart >= w) rowStart = i - (i - rowStart) % w;
        const uint32_t pixel = px[i];
        if (pixel == above[i]) {
            std::size_t end = i + 1;
            while (end < count && px[end] == above[end]) ++end;
            putRun(bits, previous == Token::Literal ? 2u : 1u, previous == Token::Literal ? 2 : 1,
                   static_cast<uint32_t>(end - i - 1), kAboveOrder);
            previous = Token::AboveRun;
            i = end;
        } else if (pixel == (i != rowStart ? px[i - 1] : 0u)) {
            // Along the row while each pixel equals its left one and not the one above; a new row's first
            // pixel goes on the run when it is 0, its left, and not 0 above.
            std::size_t end = i + 1, rowEnd = rowStart + w;
            for (;;) {
                const std::size_t stop = rowEnd < count ? rowEnd : count;
                while (end < stop && px[end] == px[end - 1] && px[end] != above[end]) ++end;
                if (end != rowEnd || end == count || px[end] != 0 || above[end] == 0) break;
                ++end;
                rowEnd += w;
            }
            putRun(bits, previous == Token::Literal ? 3u : 1u, previous == Token::Literal ? 2 : 1,
                   static_cast<uint32_t>(end - i - 1), kLeftOrder);
            previous = Token::LeftRun;
            i = end;
        } else {
            if (Bpp > 1) bits.put(pixel, 1 + Bpp);  // the code 0, then the pixel
            else bits.put(0, 1);
            previous = Token::Literal;
            ++i;
        }
    }
    const std::size_t length = bits.finish(out);
    return length >= limit ? 0 : length;
}

std::size_t encode(const uint8_t* px, std::size_t count, std::size_t w, int32_t bpp, std::size_t limit, uint8_t* out) {
    switch (bpp) {
        case 1: return encode<1>(px, count, w, limit, out);
        case 2: return encode<2>(px, count, w, limit, out);
        case 4: return encode<4>(px, count, w, limit, out);
        default: return encode<8>(px, count, w, limit, out);
    }
}

}  // namespace

bool compressGlyphInto(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp,
                       std::vector<uint8_t>& out) {
    const int32_t count = boxWidth * rows;
    if (count == 0 || length == 0 || (count * bpp + 7) / 8 != length) {
        out.assign(stored, stored + length);
        return true;
    }
    // Each thread keeps its unpacked pixels from glyph to glyph.
    thread_local std::vector<uint8_t> pixels;
    unpackBelowZeros(stored, count, boxWidth, bpp, pixels);
    const std::size_t limit = static_cast<std::size_t>(length);
    out.resize(limit + kTokenRoom);
    const std::size_t packed = encode(pixels.data() + boxWidth, static_cast<std::size_t>(count),
                                      static_cast<std::size_t>(boxWidth), bpp, limit, out.data());
    if (packed == 0) {
        out.assign(stored, stored + length);
        return true;
    }
    out.resize(packed);
    return false;
}

CompressedGlyph compressGlyph(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp) {
    CompressedGlyph glyph;
    glyph.raw = compressGlyphInto(stored, length, boxWidth, rows, bpp, glyph.bytes);
    return glyph;
}

}  // namespace glyphsmith
