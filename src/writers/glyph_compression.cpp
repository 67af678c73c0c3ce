#include "writers/glyph_compression.h"

#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Room past the last pixel for the 16-pixel compares of markRuns.
constexpr std::size_t kPixelTail = 16;

// One byte a pixel after a row of zeros, so the pixel above pixel i is at i - width without a test, and
// kPixelTail zeros after the last.
template <int32_t Bpp>
void unpackBelowZeros(const uint8_t* stored, int32_t count, int32_t width, std::vector<uint8_t>& pixels) {
    pixels.assign(static_cast<std::size_t>(width), 0);
    pixels.resize(static_cast<std::size_t>(width) + static_cast<std::size_t>(count) + kPixelTail, 0);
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

// One bit a pixel, 64 a word, with a zero word after the last pixel's.
struct RunMarks {
    std::vector<uint64_t> above;  // the pixel equals the one above it: it goes on an above-run
    std::vector<uint64_t> left;   // it equals the one on its left (0 left of a row) and not the one above
};

// Bits 0-15: pixels from..from+15 against those 16 bytes back.
inline uint32_t equalsBack(const uint8_t* px, std::size_t from, std::size_t back) {
#if defined(__SSE2__)
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + from));
    const __m128i there = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + from - back));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, there)));
#else
    uint32_t bits = 0;
    for (std::size_t k = 0; k < 16; ++k) bits |= static_cast<uint32_t>(px[from + k] == px[from + k - back]) << k;
    return bits;
#endif
}

// The marks of `count` pixels at px (a row of zeros before them, kPixelTail bytes after) in rows of w.
// A left-run that reaches a row's end goes on into the next row while it is 0 there and not 0 above: the
// row's first pixel against the 0 on its left, as any other pixel against its left one.
void markRuns(const uint8_t* px, std::size_t count, std::size_t w, RunMarks& marks) {
    const std::size_t words = count / 64 + 1;
    marks.above.assign(words, 0);
    marks.left.assign(words, 0);
    uint64_t* above = marks.above.data();
    uint64_t* left = marks.left.data();
    for (std::size_t from = 0; from < count; from += 16) {
        above[from >> 6] |= static_cast<uint64_t>(equalsBack(px, from, w)) << (from & 63);
        left[from >> 6] |= static_cast<uint64_t>(equalsBack(px, from, 1)) << (from & 63);  // px[-1]: the zero row
    }
    for (std::size_t row = w; row < count; row += w) {  // a row's first pixel: against 0, not the last one above
        const uint64_t bit = uint64_t{1} << (row & 63);
        left[row >> 6] = px[row] == 0 ? left[row >> 6] | bit : left[row >> 6] & ~bit;
    }
    const uint64_t kept = (uint64_t{1} << (count & 63)) - 1u;  // none past the last pixel
    above[count >> 6] &= kept;
    left[count >> 6] &= kept;
    for (std::size_t k = 0; k < words; ++k) left[k] &= ~above[k];
}

inline bool marked(const uint64_t* marks, std::size_t i) { return (marks[i >> 6] >> (i & 63)) & 1u; }

// The first pixel from i on that `marks` leave out (the zero word after the last pixel ends every run).
inline std::size_t runEnd(const uint64_t* marks, std::size_t i) {
    std::size_t word = i >> 6;
    uint64_t unmarked = ~marks[word] >> (i & 63);
    if (unmarked != 0) return i + static_cast<std::size_t>(__builtin_ctzll(unmarked));
    while ((unmarked = ~marks[++word]) == 0) {
    }
    return (word << 6) + static_cast<std::size_t>(__builtin_ctzll(unmarked));
}

// The first pixel after i that either mark, or count.
inline std::size_t literalsEnd(const RunMarks& marks, std::size_t i, std::size_t count) {
    std::size_t word = i >> 6;
    const std::size_t words = count / 64 + 1;
    uint64_t runs = (marks.above[word] | marks.left[word]) >> (i & 63) >> 1;
    if (runs != 0) return i + 1 + static_cast<std::size_t>(__builtin_ctzll(runs));
    while (++word < words)
        if ((runs = marks.above[word] | marks.left[word]) != 0)
            return (word << 6) + static_cast<std::size_t>(__builtin_ctzll(runs));
    return count;
}

// The packed stream into `out`: its length, or 0 once it reaches `limit` bytes (it would be stored raw).
// Each run is as long as its marks go; the pixels between runs are literals, as many a put as 32 bits hold.
template <int32_t Bpp>
std::size_t encode(const uint8_t* px, std::size_t count, const RunMarks& marks, std::size_t limit, uint8_t* out) {
    constexpr int32_t kLiteralBits = Bpp > 1 ? 1 + Bpp : 1;  // the code 0, then the pixel (none at 1 bpp)
    constexpr std::size_t kLiteralsAPut = 32 / kLiteralBits;
    BitWriter bits{out};
    const uint8_t* const full = out + limit;  // a stream that reaches it is stored raw
    bool afterLiteral = true;
    for (std::size_t i = 0; i < count;) {
        if (bits.at >= full) return 0;
        if (marked(marks.above.data(), i)) {
            const std::size_t end = runEnd(marks.above.data(), i);
            putRun(bits, afterLiteral ? 2u : 1u, afterLiteral ? 2 : 1, static_cast<uint32_t>(end - i - 1), kAboveOrder);
            afterLiteral = false;
            i = end;
        } else if (marked(marks.left.data(), i)) {
            const std::size_t end = runEnd(marks.left.data(), i);
            putRun(bits, afterLiteral ? 3u : 1u, afterLiteral ? 2 : 1, static_cast<uint32_t>(end - i - 1), kLeftOrder);
            afterLiteral = false;
            i = end;
        } else {
            const std::size_t end = literalsEnd(marks, i, count);
            afterLiteral = true;
            for (;;) {
                const std::size_t n = end - i < kLiteralsAPut ? end - i : kLiteralsAPut;
                uint32_t value = 0;
                if constexpr (Bpp > 1)
                    for (std::size_t k = 0; k < n; ++k) value = value << kLiteralBits | px[i + k];
                bits.put(value, static_cast<int32_t>(n) * kLiteralBits);
                i += n;
                if (i == end) break;
                if (bits.at >= full) return 0;
            }
        }
    }
    const std::size_t length = bits.finish(out);
    return length >= limit ? 0 : length;
}

std::size_t encode(const uint8_t* px, std::size_t count, const RunMarks& marks, int32_t bpp, std::size_t limit,
                   uint8_t* out) {
    switch (bpp) {
        case 1: return encode<1>(px, count, marks, limit, out);
        case 2: return encode<2>(px, count, marks, limit, out);
        case 4: return encode<4>(px, count, marks, limit, out);
        default: return encode<8>(px, count, marks, limit, out);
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
    // Each thread keeps its unpacked pixels and their marks from glyph to glyph.
    thread_local std::vector<uint8_t> pixels;
    thread_local RunMarks marks;
    unpackBelowZeros(stored, count, boxWidth, bpp, pixels);
    const uint8_t* px = pixels.data() + boxWidth;
    markRuns(px, static_cast<std::size_t>(count), static_cast<std::size_t>(boxWidth), marks);
    const std::size_t limit = static_cast<std::size_t>(length);
    out.resize(limit + kTokenRoom);
    const std::size_t packed = encode(px, static_cast<std::size_t>(count), marks, bpp, limit, out.data());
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
