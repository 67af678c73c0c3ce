#include "writers/lvgl_rle.h"

#include <cstddef>
#include <cstring>

namespace glyphsmith {

namespace {

constexpr int32_t kOnesBeforeCount = 11;  // the 1 bit after which a 6-bit count follows
constexpr uint32_t kLargestCount = 63;

// Most significant bit first, four bytes at a time into room made for the
// longest stream; `pending` keeps fewer than 32 bits between puts.
struct BitWriter {
    uint8_t* at;
    uint64_t pending = 0;
    int32_t pendingBits = 0;
    // `value` has no bit set above its `count` (at most 32).
    void put(uint32_t value, int32_t count) {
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
    // The last byte padded with zero bits.
    void finish() {
        for (; pendingBits >= 8; pendingBits -= 8) *at++ = static_cast<uint8_t>(pending >> (pendingBits - 8));
        if (pendingBits > 0) *at++ = static_cast<uint8_t>(pending << (8 - pendingBits));
        pendingBits = 0;
    }
};

// The longest stream of `count` pixels: a pixel takes its bpp bits or one bit
// of a repeat, and a repeat's end one bit before the next literal.
size_t longestStream(size_t count, int32_t bpp) { return (count * static_cast<size_t>(bpp + 1) + 7) / 8 + 16; }

// Each row XORed with the row above, eight pixels at a time from the end, so
// every row above is read before it changes.
void prefilter(uint8_t* pixels, size_t count, size_t width) {
    size_t i = count;
    for (; i >= width + 8; i -= 8) {
        uint64_t row, above;
        std::memcpy(&row, pixels + i - 8, 8);
        std::memcpy(&above, pixels + i - 8 - width, 8);
        row ^= above;
        std::memcpy(pixels + i - 8, &row, 8);
    }
    for (; i-- > width;) pixels[i] ^= pixels[i - width];
}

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

// The rows as LVGL's decoder yields them before undoing the prefilter.
template <int32_t Bpp>
void prefilterPixels(const uint8_t* stored, size_t count, size_t width, std::vector<uint8_t>& pixels) {
    constexpr size_t kPerByte = 8 / Bpp;
    static const PixelsOfByte<Bpp> table;
    pixels.resize(count + kPerByte);  // room for the last byte's pixels whole
    for (size_t b = 0; b * kPerByte < count; ++b) std::memcpy(pixels.data() + b * kPerByte, table.pixels[stored[b]], kPerByte);
    pixels.resize(count);
    prefilter(pixels.data(), count, width);
}

void prefilterPixels(const uint8_t* stored, int32_t width, int32_t rows, int32_t bpp, std::vector<uint8_t>& pixels) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rows);
    if (bpp == 2) return prefilterPixels<2>(stored, count, static_cast<size_t>(width), pixels);
    if (bpp == 4) return prefilterPixels<4>(stored, count, static_cast<size_t>(width), pixels);
    const uint32_t mask = (1u << bpp) - 1u;
    pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        size_t bit = i * static_cast<size_t>(bpp);
        pixels[i] = static_cast<uint8_t>((stored[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask);
    }
    prefilter(pixels.data(), count, static_cast<size_t>(width));
}

// Encodes pixels[at] on, after a literal equal to its predecessor started a
// repeat of `value`; returns where the next literal is (or the end).
size_t putRepeat(BitWriter& out, const std::vector<uint8_t>& pixels, size_t at, uint8_t value) {
    size_t run = 0;
    while (at + run < pixels.size() && pixels[at + run] == value) ++run;
    if (run < static_cast<size_t>(kOnesBeforeCount)) {
        out.put((1u << run) - 1u, static_cast<int32_t>(run));
        if (at + run < pixels.size()) out.put(0, 1);  // the repeat ends; a literal follows
        return at + run;
    }
    out.put((1u << kOnesBeforeCount) - 1u, kOnesBeforeCount);
    size_t more = run - kOnesBeforeCount;  // pixels of the run after the 11th
    uint32_t count = static_cast<uint32_t>(more + 1 < kLargestCount ? more + 1 : kLargestCount);
    out.put(count, 6);
    return at + kOnesBeforeCount + count - 1;  // the count's last pixel is read as a literal
}

}  // namespace

void compressLvglRleInto(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp, std::vector<uint8_t>& out) {
    // Each thread keeps its pixels from glyph to glyph.
    thread_local std::vector<uint8_t> pixels;
    prefilterPixels(stored, boxWidth, rows, bpp, pixels);
    out.resize(longestStream(pixels.size(), bpp));
    BitWriter bits{out.data()};
    bool first = true;
    uint8_t previous = 0;
    for (size_t i = 0; i < pixels.size();) {
        uint8_t literal = pixels[i];
        bits.put(literal, bpp);
        bool repeats = !first && literal == previous;
        first = false;
        previous = literal;
        ++i;
        if (repeats) {
            i = putRepeat(bits, pixels, i, literal);
            if (i < pixels.size()) {  // the literal that ends the repeat; it starts no repeat of its own
                previous = pixels[i];
                bits.put(previous, bpp);
                ++i;
            }
        }
    }
    // LVGL reads each field with the byte after it whenever the field reaches
    // the end of its byte, so a stream ending on a byte boundary needs one more.
    const bool endsOnByteBoundary = bits.pendingBits % 8 == 0;
    bits.finish();
    out.resize(static_cast<size_t>(bits.at - out.data()));
    if (endsOnByteBoundary) out.push_back(0);
}

std::vector<uint8_t> compressLvglRle(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp) {
    std::vector<uint8_t> out;
    compressLvglRleInto(stored, boxWidth, rows, bpp, out);
    return out;
}

bool lvglDecodesCompressed(int32_t bpp) { return bpp == 2 || bpp == 4; }

}  // namespace glyphsmith
