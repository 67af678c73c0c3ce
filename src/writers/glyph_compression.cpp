#include "writers/glyph_compression.h"

#include <cstddef>

namespace glyphsmith {

namespace {

constexpr int32_t kAboveOrder = 1;
constexpr int32_t kLeftOrder = 0;

enum class Token { Literal, AboveRun, LeftRun };

// Most significant bit first; `value` has no bit set above its `count` (at most 24).
struct BitWriter {
    std::vector<uint8_t> bytes;
    uint64_t pending = 0;
    int32_t pendingBits = 0;
    void put(uint32_t value, int32_t count) {
        pending = pending << count | value;
        for (pendingBits += count; pendingBits >= 8; pendingBits -= 8)
            bytes.push_back(static_cast<uint8_t>(pending >> (pendingBits - 8)));
    }
    std::vector<uint8_t> finish() {
        if (pendingBits > 0) bytes.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
        pendingBits = 0;
        return std::move(bytes);
    }
};

// Exp-Golomb code of order `order`: zeros, then the value plus 2^order in binary.
void putRunLength(BitWriter& out, uint32_t lengthMinusOne, int32_t order) {
    uint32_t value = lengthMinusOne + (1u << order);
    int32_t width = 0;
    while ((value >> width) > 1) ++width;
    out.put(0, width - order);
    out.put(value, width + 1);
}

void putToken(BitWriter& out, Token previous, Token token) {
    if (token == Token::Literal) return out.put(0, 1);
    if (previous == Token::Literal) return out.put(token == Token::AboveRun ? 2u : 3u, 2);
    out.put(1, 1);  // after a run only the other run kind or a literal can follow
}

std::vector<uint8_t> pixelsOf(const uint8_t* stored, int32_t count, int32_t bpp) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(count));
    const uint32_t mask = (1u << bpp) - 1u;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t bit = static_cast<uint32_t>(i) * static_cast<uint32_t>(bpp);
        pixels[static_cast<std::size_t>(i)] = static_cast<uint8_t>((stored[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask);
    }
    return pixels;
}

// The packed stream, or an empty one once it reaches `limit` bytes (it would be stored raw).
std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels, int32_t width, int32_t bpp, std::size_t limit) {
    const std::size_t count = pixels.size(), w = static_cast<std::size_t>(width);
    auto above = [&](std::size_t i) -> uint8_t { return i >= w ? pixels[i - w] : 0; };
    auto left = [&](std::size_t i, std::size_t column) -> uint8_t { return column != 0 ? pixels[i - 1] : 0; };
    std::size_t column = 0;  // of pixel i
    BitWriter out;
    out.bytes.reserve(limit);
    Token previous = Token::Literal;
    for (std::size_t i = 0; i < count;) {
        if (out.bytes.size() >= limit) return {};
        std::size_t end = i;
        Token token = Token::Literal;
        if (pixels[i] == above(i)) {
            token = Token::AboveRun;
            while (end < count && pixels[end] == above(end)) ++end;
        } else if (pixels[i] == left(i, column)) {
            token = Token::LeftRun;
            for (std::size_t at = column; end < count && pixels[end] == left(end, at) && pixels[end] != above(end);
                 at = at + 1 == w ? 0 : at + 1)
                ++end;
        }
        putToken(out, previous, token);
        column = (column + (token == Token::Literal ? 1 : end - i)) % w;
        if (token == Token::Literal) {
            if (bpp > 1) out.put(pixels[i], bpp);
            ++i;
        } else {
            putRunLength(out, static_cast<uint32_t>(end - i - 1), token == Token::AboveRun ? kAboveOrder : kLeftOrder);
            i = end;
        }
        previous = token;
    }
    std::vector<uint8_t> packed = out.finish();
    if (packed.size() >= limit) packed.clear();
    return packed;
}

}  // namespace

CompressedGlyph compressGlyph(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp) {
    CompressedGlyph glyph;
    glyph.bytes.assign(stored, stored + length);
    int32_t count = boxWidth * rows;
    if (count == 0 || length == 0 || (count * bpp + 7) / 8 != length) return glyph;
    std::vector<uint8_t> packed = encode(pixelsOf(stored, count, bpp), boxWidth, bpp, static_cast<std::size_t>(length));
    if (!packed.empty()) {
        glyph.bytes = std::move(packed);
        glyph.raw = false;
    }
    return glyph;
}

}  // namespace glyphsmith
