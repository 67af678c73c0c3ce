#include "writers/lvgl_rle.h"

#include <cstddef>

namespace glyphsmith {

namespace {

constexpr int32_t kOnesBeforeCount = 11;  // the 1 bit after which a 6-bit count follows
constexpr uint32_t kLargestCount = 63;

struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    void put(uint32_t value, int32_t count) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1u) bytes.back() |= static_cast<uint8_t>(0x80u >> (bits % 8));
            ++bits;
        }
    }
};

// The rows as LVGL's decoder yields them before undoing the prefilter.
std::vector<uint8_t> prefilteredPixels(const uint8_t* stored, int32_t width, int32_t rows, int32_t bpp) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rows);
    const uint32_t mask = (1u << bpp) - 1u;
    std::vector<uint8_t> pixels(count);
    for (size_t i = 0; i < count; ++i) {
        size_t bit = i * static_cast<size_t>(bpp);
        pixels[i] = static_cast<uint8_t>((stored[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask);
    }
    for (size_t i = count; i-- > static_cast<size_t>(width);) pixels[i] ^= pixels[i - static_cast<size_t>(width)];
    return pixels;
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

std::vector<uint8_t> compressLvglRle(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp) {
    std::vector<uint8_t> pixels = prefilteredPixels(stored, boxWidth, rows, bpp);
    BitWriter out;
    bool first = true;
    uint8_t previous = 0;
    for (size_t i = 0; i < pixels.size();) {
        uint8_t literal = pixels[i];
        out.put(literal, bpp);
        bool repeats = !first && literal == previous;
        first = false;
        previous = literal;
        ++i;
        if (repeats) {
            i = putRepeat(out, pixels, i, literal);
            if (i < pixels.size()) {  // the literal that ends the repeat; it starts no repeat of its own
                previous = pixels[i];
                out.put(previous, bpp);
                ++i;
            }
        }
    }
    out.bytes.push_back(0);
    return out.bytes;
}

bool lvglDecodesCompressed(int32_t bpp) { return bpp == 2 || bpp == 4; }

}  // namespace glyphsmith
