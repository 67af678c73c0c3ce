#include "writers/lvgl_rle.h"

#include <cstddef>
#include <cstring>

#include "writers/packed_bits.h"

namespace glyphsmith {

namespace {

constexpr int32_t kOnesBeforeCount = 11;  // the 1 bit after which a 6-bit count follows
constexpr uint32_t kLargestCount = 63;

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
    pixels.resize(count);
    for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint8_t>(pixelAt(stored, i, bpp));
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
    out.resize(bits.finish(out.data()));
    if (endsOnByteBoundary) out.push_back(0);
}

std::vector<uint8_t> compressLvglRle(const uint8_t* stored, int32_t boxWidth, int32_t rows, int32_t bpp) {
    std::vector<uint8_t> out;
    compressLvglRleInto(stored, boxWidth, rows, bpp, out);
    return out;
}

bool lvglDecodesCompressed(int32_t bpp) { return bpp == 2 || bpp == 4; }

}  // namespace glyphsmith
