#include "writers/lvgl_rle.h"

#include <cstddef>

namespace glyphsmith {

namespace {

constexpr int32_t kOnesBeforeCount = 11;  // the 1 bit after which a 6-bit count follows
constexpr uint32_t kLargestCount = 63;

// Most significant bit first, a byte at a time; the last byte padded with zero bits.
struct BitWriter {
    std::vector<uint8_t>& bytes;
    uint64_t pending = 0;
    int32_t pendingBits = 0;
    // `value` has no bit set above its `count` (at most 32).
    void put(uint32_t value, int32_t count) {
        pending = pending << count | value;
        for (pendingBits += count; pendingBits >= 8;) {
            pendingBits -= 8;
            bytes.push_back(static_cast<uint8_t>(pending >> pendingBits));
        }
    }
    void finish() {
        if (pendingBits > 0) bytes.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
        pendingBits = 0;
    }
};

// The rows as LVGL's decoder yields them before undoing the prefilter.
template <int32_t Bpp>
void prefilterPixels(const uint8_t* stored, size_t count, size_t width, std::vector<uint8_t>& pixels) {
    constexpr size_t kPerByte = 8 / Bpp;
    constexpr uint32_t kMask = (1u << Bpp) - 1u;
    pixels.resize(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<uint8_t>((stored[i / kPerByte] >> (8 - Bpp * (i % kPerByte + 1))) & kMask);
    for (size_t i = count; i-- > width;) pixels[i] ^= pixels[i - width];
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
    for (size_t i = count; i-- > static_cast<size_t>(width);) pixels[i] ^= pixels[i - static_cast<size_t>(width)];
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
    out.clear();
    BitWriter bits{out};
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
    bits.finish();
    out.push_back(0);
}

std::vector<uint8_t> compressLvglRle(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp) {
    std::vector<uint8_t> out;
    compressLvglRleInto(stored, boxWidth, rows, bpp, out);
    return out;
}

bool lvglDecodesCompressed(int32_t bpp) { return bpp == 2 || bpp == 4; }

}  // namespace glyphsmith
