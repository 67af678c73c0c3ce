/*
 * Rounds lengths and offsets up to a multiple, and spreads a glyph's tightly packed rows out to
 * the rounded length.
 */
#include "writers/padded_rows.h"

#include <algorithm>

namespace glyphsmith {

int32_t paddedRowBytes(int32_t rowBytes, int32_t rowStride) {
    // rowStride must not be 0; 5 bytes at stride 4 give (5 + 3) / 4 * 4 = 8, and 8 stay 8.
    return (rowBytes + rowStride - 1) / rowStride * rowStride;
}

void padRows(const std::vector<uint8_t>& bytes, const GlyphImage& image, int32_t rowStride, std::vector<uint8_t>& out) {
    const int32_t padded = paddedRowBytes(image.rowBytes, rowStride);
    // Zeroing everything here makes the padding, as the loop writes only the first rowBytes of
    // each row.
    out.assign(static_cast<size_t>(padded) * static_cast<size_t>(image.rows), 0);
    for (int32_t row = 0; row < image.rows; ++row) {
        auto from = bytes.begin() + static_cast<std::ptrdiff_t>(row) * image.rowBytes;
        std::copy(from, from + image.rowBytes, out.begin() + static_cast<std::ptrdiff_t>(row) * padded);
    }
}

int64_t paddingTo(int64_t offset, int32_t align) {
    int64_t over = offset % align;
    // An aligned offset needs its own case, or it would gain a whole align; 10 at align 4 gives 4
    // - 2 = 2.
    return over == 0 ? 0 : align - over;
}

}  // namespace glyphsmith
