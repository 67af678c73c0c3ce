#include "writers/empty_edges.h"

#include <algorithm>
#include <cstring>

#include "writers/packed_bits.h"

namespace glyphsmith {

namespace {

// `count` (1 to 56) bits of a stream of `size` bytes from bit `at` on, right-aligned; bytes past the end read 0.
uint64_t bitsAt(const uint8_t* bits, size_t size, size_t at, uint32_t count) {
    const size_t byte = at >> 3;
    uint64_t window = 0;
    if (byte + 8 <= size) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&window, bits + byte, 8);
        window = __builtin_bswap64(window);
#else
        for (size_t k = 0; k < 8; ++k) window = window << 8 | bits[byte + k];
#endif
    } else {
        for (size_t k = 0; k < 8; ++k) window = window << 8 | (byte + k < size ? bits[byte + k] : 0u);
    }
    return window << (at & 7u) >> (64u - count);
}

// The bits of a row read at once: a multiple of every depth, so that no pixel is split.
constexpr size_t kChunk = 56;

// The first and the last pixel with ink of the `pixels` of `bpp` bits from bit `at` on, or first -1.
void inkedSpan(const uint8_t* bits, size_t size, size_t at, int32_t pixels, int32_t bpp, int32_t& first, int32_t& last) {
    const size_t length = static_cast<size_t>(pixels) * static_cast<size_t>(bpp);
    first = last = -1;
    for (size_t c = 0; c < length; c += kChunk) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kChunk, length - c));
        if (const uint64_t v = bitsAt(bits, size, at + c, n)) {
            first = static_cast<int32_t>((c + n - 1 - static_cast<uint32_t>(63 - __builtin_clzll(v))) / static_cast<size_t>(bpp));
            break;
        }
    }
    if (first < 0) return;
    for (size_t c = (length - 1) / kChunk * kChunk;; c -= kChunk) {  // the chunks from the row's end back
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kChunk, length - c));
        if (const uint64_t v = bitsAt(bits, size, at + c, n)) {
            last = static_cast<int32_t>((c + n - 1 - static_cast<uint32_t>(__builtin_ctzll(v))) / static_cast<size_t>(bpp));
            return;
        }
    }
}

// The ink box's pixels, row after row, as one bit stream into `out`: each row's bits 32 at a time.
void copyInkBox(const uint8_t* bits, size_t size, int32_t boxWidth, int32_t bpp, const InkBox& box,
                std::vector<uint8_t>& out) {
    const size_t width = static_cast<size_t>(box.width);
    out.assign((width * static_cast<size_t>(box.rows) * static_cast<size_t>(bpp) + 7) / 8, 0);
    const size_t rowBits = width * static_cast<size_t>(bpp);
    BitWriter writer{out.data()};
    for (int32_t y = 0; y < box.rows; ++y) {
        const size_t from = static_cast<size_t>(box.top + y) * static_cast<size_t>(boxWidth) + static_cast<size_t>(box.left);
        if (bpp == 8) {
            std::memcpy(out.data() + static_cast<size_t>(y) * width, bits + from, width);
            continue;
        }
        for (size_t c = 0; c < rowBits; c += 32) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(32, rowBits - c));
            writer.put(static_cast<uint32_t>(bitsAt(bits, size, from * static_cast<size_t>(bpp) + c, n)), static_cast<int32_t>(n));
        }
    }
    if (bpp != 8) writer.finish(out.data());
}

}  // namespace

InkBox inkBoxOf(const uint8_t* bits, int32_t boxWidth, int32_t rows, int32_t bpp) {
    const size_t size = (static_cast<size_t>(boxWidth) * static_cast<size_t>(rows) * static_cast<size_t>(bpp) + 7) / 8;
    int32_t left = boxWidth, right = -1, top = rows, bottom = -1;
    for (int32_t y = 0; y < rows; ++y) {
        int32_t first, last;
        inkedSpan(bits, size, static_cast<size_t>(y) * static_cast<size_t>(boxWidth) * static_cast<size_t>(bpp), boxWidth,
                  bpp, first, last);
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (bottom < 0) return InkBox{};
    return InkBox{left, top, right - left + 1, bottom - top + 1};
}

void dropEmptyEdges(const GlyphImage& image, const std::vector<uint8_t>& bits, GlyphImage& trimmed,
                    std::vector<uint8_t>& out) {
    trimmed = image;
    if (bits.size() < static_cast<size_t>(glyphBitmapLength(image))) {  // not the box's bitmap: kept as it is
        out = bits;
        return;
    }
    const InkBox box = image.boxWidth * image.rows == 0 ? InkBox{} : inkBoxOf(bits.data(), image.boxWidth, image.rows, image.bpp);
    trimmed.width = trimmed.boxWidth = box.width;
    trimmed.rows = box.rows;
    trimmed.rowBytes = (box.width * image.bpp + 7) / 8;
    if (box.rows == 0) {
        trimmed.ofsX = trimmed.ofsY = 0;
        out.clear();
        return;
    }
    trimmed.ofsX = image.ofsX + box.left;
    trimmed.ofsY = image.ofsY + (image.rows - box.top - box.rows);  // the rows dropped at the bottom
    copyInkBox(bits.data(), bits.size(), image.boxWidth, image.bpp, box, out);
}

}  // namespace glyphsmith
