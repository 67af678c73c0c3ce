#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphsmith {

// A glyph's pixels as stored: one bit stream of `bpp` bits a pixel, the most
// significant bit first (at 1, 2, 4 and 8 bpp a pixel never spans two bytes).
// The encoders, the trimming and the readers of the stored font share these.

// Pixel `index` of the stream.
inline uint32_t pixelAt(const uint8_t* bits, std::size_t index, int32_t bpp) {
    const std::size_t bit = index * static_cast<std::size_t>(bpp);
    return (bits[bit >> 3] >> (8u - static_cast<uint32_t>(bpp) - (bit & 7u))) & ((1u << bpp) - 1u);
}

// Sets pixel `index` of a stream whose bits there are still 0.
inline void putPixel(uint8_t* bits, std::size_t index, int32_t bpp, uint32_t value) {
    const std::size_t bit = index * static_cast<std::size_t>(bpp);
    bits[bit >> 3] |= static_cast<uint8_t>(value << (8u - static_cast<uint32_t>(bpp) - (bit & 7u)));
}

// Most significant bit first, four bytes at a time into room the caller made
// for the longest stream; `pending` keeps fewer than 32 bits between puts, so
// a put of up to 32 bits always fits.
struct BitWriter {
    uint8_t* at;
    uint64_t pending = 0;
    int32_t pendingBits = 0;
    // `value` has no bit set above its `count` (at most 32).
    [[gnu::always_inline]] void put(uint32_t value, int32_t count) {
        pending = pending << count | value;
        pendingBits += count;
        if (pendingBits >= 32) {
            pendingBits -= 32;
            const uint32_t word = static_cast<uint32_t>(pending >> pendingBits);
            at[0] = static_cast<uint8_t>(word >> 24);
            at[1] = static_cast<uint8_t>(word >> 16);
            at[2] = static_cast<uint8_t>(word >> 8);
            at[3] = static_cast<uint8_t>(word);
            at += 4;
        }
    }
    // Bytes written since `start`, the last one padded with zero bits.
    std::size_t finish(const uint8_t* start) {
        for (; pendingBits >= 8; pendingBits -= 8) *at++ = static_cast<uint8_t>(pending >> (pendingBits - 8));
        if (pendingBits > 0) *at++ = static_cast<uint8_t>(pending << (8 - pendingBits));
        pendingBits = 0;
        return static_cast<std::size_t>(at - start);
    }
};

// The pixels of every byte value at one depth, one byte each, the leftmost first.
template <int32_t Bpp>
struct PixelsOfByte {
    uint8_t pixels[256][8 / Bpp];
    PixelsOfByte() {
        for (uint32_t byte = 0; byte < 256; ++byte)
            for (int32_t k = 0; k < 8 / Bpp; ++k)
                pixels[byte][k] = static_cast<uint8_t>((byte >> (8 - Bpp * (k + 1))) & ((1u << Bpp) - 1u));
    }
};

}  // namespace glyphsmith
