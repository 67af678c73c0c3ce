#include "writers/empty_edges.h"

#include <algorithm>
#include <cstring>

#include "writers/packed_bits.h"

namespace glyphsmith {

namespace {

// The ink box's pixels, row after row, as one bit stream into `out`.
void copyInkBox(const uint8_t* bits, int32_t boxWidth, int32_t bpp, const InkBox& box, std::vector<uint8_t>& out) {
    const size_t width = static_cast<size_t>(box.width);
    out.assign((width * static_cast<size_t>(box.rows) * static_cast<size_t>(bpp) + 7) / 8, 0);
    for (int32_t y = 0; y < box.rows; ++y) {
        const size_t from = static_cast<size_t>(box.top + y) * static_cast<size_t>(boxWidth) + static_cast<size_t>(box.left);
        const size_t to = static_cast<size_t>(y) * width;
        if (bpp == 8) {
            std::memcpy(out.data() + to, bits + from, width);
            continue;
        }
        for (size_t x = 0; x < width; ++x) putPixel(out.data(), to + x, bpp, pixelAt(bits, from + x, bpp));
    }
}

}  // namespace

InkBox inkBoxOf(const uint8_t* bits, int32_t boxWidth, int32_t rows, int32_t bpp) {
    int32_t left = boxWidth, right = -1, top = rows, bottom = -1;
    for (int32_t y = 0; y < rows; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(boxWidth);
        int32_t first = 0;
        while (first < boxWidth && pixelAt(bits, row + static_cast<size_t>(first), bpp) == 0) ++first;
        if (first == boxWidth) continue;
        int32_t last = boxWidth - 1;
        while (pixelAt(bits, row + static_cast<size_t>(last), bpp) == 0) --last;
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
    copyInkBox(bits.data(), image.boxWidth, image.bpp, box, out);
}

}  // namespace glyphsmith
