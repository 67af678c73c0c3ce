#include "writers/glyph_compression.h"

#include <cstddef>

namespace glyphsmith {

namespace {

constexpr int32_t kAboveOrder = 1;
constexpr int32_t kLeftOrder = 0;

enum class Token { Literal, AboveRun, LeftRun };

// Most significant bit first into a buffer with room for the longest token
// past the limit; `value` has no bit set above its `count` (at most 24).
struct BitWriter {
    uint8_t* at;
    uint64_t pending = 0;
    int32_t pendingBits = 0;
    void put(uint32_t value, int32_t count) {
        pending = pending << count | value;
        for (pendingBits += count; pendingBits >= 8; pendingBits -= 8)
            *at++ = static_cast<uint8_t>(pending >> (pendingBits - 8));
    }
    void finish() {
        if (pendingBits > 0) *at++ = static_cast<uint8_t>(pending << (8 - pendingBits));
        pendingBits = 0;
    }
};

// A token writes at most 2 code bits and a run length of 2 x 17 + 1 bits.
constexpr std::size_t kTokenRoom = 8;

// Exp-Golomb code of order `order`: zeros, then the value plus 2^order in binary.
void putRunLength(BitWriter& out, uint32_t lengthMinusOne, int32_t order) {
    uint32_t value = lengthMinusOne + (1u << order);
    int32_t width = 31 - __builtin_clz(value);
    out.put(0, width - order);
    out.put(value, width + 1);
}

void putToken(BitWriter& out, Token previous, Token token) {
    if (token == Token::Literal) return out.put(0, 1);
    if (previous == Token::Literal) return out.put(token == Token::AboveRun ? 2u : 3u, 2);
    out.put(1, 1);  // after a run only the other run kind or a literal can follow
}

// One byte a pixel after a row of zeros, so the pixel above pixel i is at i - width without a test.
std::vector<uint8_t> pixelsBelowZeros(const uint8_t* stored, int32_t count, int32_t width, int32_t bpp) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) + static_cast<std::size_t>(count), 0);
    uint8_t* to = pixels.data() + width;
    const uint32_t mask = (1u << bpp) - 1u;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t bit = static_cast<uint32_t>(i) * static_cast<uint32_t>(bpp);
        to[i] = static_cast<uint8_t>((stored[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask);
    }
    return pixels;
}

// The packed stream into `out`: its length, or 0 once it reaches `limit` bytes (it would be stored raw).
std::size_t encode(const std::vector<uint8_t>& padded, std::size_t w, int32_t bpp, std::size_t limit, uint8_t* out) {
    const uint8_t* px = padded.data() + w;
    const uint8_t* above = padded.data();  // above[i]: the pixel above px[i], 0 above the first row
    const std::size_t count = padded.size() - w;
    std::size_t column = 0;  // of pixel i
    BitWriter bits{out};
    Token previous = Token::Literal;
    for (std::size_t i = 0; i < count;) {
        if (static_cast<std::size_t>(bits.at - out) >= limit) return 0;
        std::size_t end = i;
        Token token = Token::Literal;
        if (px[i] == above[i]) {
            token = Token::AboveRun;
            for (++end; end < count && px[end] == above[end];) ++end;
        } else if (px[i] == (column != 0 ? px[i - 1] : 0)) {
            token = Token::LeftRun;
            for (std::size_t at = column; end < count; ++end, at = at + 1 == w ? 0 : at + 1)
                if (px[end] != (at != 0 ? px[end - 1] : 0) || px[end] == above[end]) break;
        }
        putToken(bits, previous, token);
        column += token == Token::Literal ? 1 : end - i;
        while (column >= w) column -= w;
        if (token == Token::Literal) {
            if (bpp > 1) bits.put(px[i], bpp);
            ++i;
        } else {
            putRunLength(bits, static_cast<uint32_t>(end - i - 1), token == Token::AboveRun ? kAboveOrder : kLeftOrder);
            i = end;
        }
        previous = token;
    }
    bits.finish();
    std::size_t length = static_cast<std::size_t>(bits.at - out);
    return length >= limit ? 0 : length;
}

}  // namespace

CompressedGlyph compressGlyph(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp) {
    CompressedGlyph glyph;
    int32_t count = boxWidth * rows;
    if (count == 0 || length == 0 || (count * bpp + 7) / 8 != length) {
        glyph.bytes.assign(stored, stored + length);
        return glyph;
    }
    const std::size_t limit = static_cast<std::size_t>(length);
    glyph.bytes.resize(limit + kTokenRoom);
    std::size_t packed = encode(pixelsBelowZeros(stored, count, boxWidth, bpp), static_cast<std::size_t>(boxWidth), bpp,
                                limit, glyph.bytes.data());
    if (packed == 0) {
        glyph.bytes.assign(stored, stored + length);
        return glyph;
    }
    glyph.bytes.resize(packed);
    glyph.raw = false;
    return glyph;
}

}  // namespace glyphsmith
