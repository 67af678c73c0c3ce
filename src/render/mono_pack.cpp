/*
 * Copies pixels one by one from byte-padded rows into a stream without gaps, highest bit first on
 * both sides: x restarts with each row while `pixel` runs on.
 */
#include "render/mono_pack.h"

#include <algorithm>
#include <cstddef>

namespace glyphsmith {

int32_t packMonoBits(const std::vector<uint8_t>& bitmap, const GlyphImage& image,
                     std::vector<uint8_t>& packed) {
    packed.clear();
    if (image.rows <= 0 || image.boxWidth <= 0) return 0;
    int32_t length = (image.rows * image.boxWidth + 7) / 8;
    // The clear() above makes this zero every byte of the reused storage, which the loop needs
    // because it only sets bits.
    packed.resize(static_cast<size_t>(length), 0);

    // Source bytes beyond rows x rowBytes (or beyond the buffer) read as 0.
    size_t rowBytes = image.rowBytes > 0 ? static_cast<size_t>(image.rowBytes) : 0;
    size_t readable = std::min(bitmap.size(), rowBytes * static_cast<size_t>(image.rows));
    size_t pixel = 0;
    for (int32_t row = 0; row < image.rows; ++row) {
        size_t rowStart = rowBytes * static_cast<size_t>(row);
        for (int32_t x = 0; x < image.boxWidth; ++x, ++pixel) {
            size_t at = rowStart + static_cast<size_t>(x / 8);
            if (at < readable && (bitmap[at] & (0x80 >> (x % 8))))
                packed[pixel / 8] |= static_cast<uint8_t>(0x80 >> (pixel % 8));
        }
    }
    return length;
}

}  // namespace glyphsmith
