#pragma once
#include <algorithm>
#include <cstdint>

namespace glyphsmith {

// The line box every converted letter fits in: LVGL puts the baseline
// base_line pixels above the bottom of a line_height-pixel line.
struct LineBox {
    int32_t lowest = 0;   // the lowest ofs_y, at most 0
    int32_t highest = 0;  // the highest ofs_y + box_h, at least 0

    void take(int32_t ofsY, int32_t rows) {
        if (rows == 0) return;  // an empty box has no pixel to fit
        lowest = std::min(lowest, ofsY);
        highest = std::max(highest, ofsY + rows);
    }
    int32_t baseLine() const { return -lowest; }
    int32_t lineHeight() const { return std::max(1, highest + baseLine()); }
};

}  // namespace glyphsmith
