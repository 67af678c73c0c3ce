#include "render/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace glyphsmith {

namespace {

// Far below a pixel's share that matters, far above a double's rounding of a box's edge.
constexpr double kEdgeSlack = 1e-7;

// One source pixel's share of one target pixel.
struct Share {
    int32_t source;
    double weight;
};

// The target pixels [first, first + count) along one axis, and for each the
// source pixels it covers with their shares.
struct AxisMap {
    int32_t first = 0;
    std::vector<std::vector<Share>> shares;
};

// Source pixels [start, start + length) along an axis, in the source's units,
// scaled by `scale` onto the target's unit grid.
AxisMap mapAxis(int32_t start, int32_t length, double scale) {
    AxisMap map;
    double from = start * scale;
    double to = (start + length) * scale;
    map.first = static_cast<int32_t>(std::floor(from + kEdgeSlack));
    int32_t end = static_cast<int32_t>(std::ceil(to - kEdgeSlack));
    if (length <= 0 || end <= map.first) return map;
    map.shares.resize(static_cast<size_t>(end - map.first));
    for (int32_t target = map.first; target < end; ++target) {
        // The target pixel's span in source units, relative to the source's first pixel.
        double low = target / scale - start;
        double high = (target + 1) / scale - start;
        int32_t firstSource = std::max(0, static_cast<int32_t>(std::floor(low)));
        int32_t lastSource = std::min(length - 1, static_cast<int32_t>(std::ceil(high)) - 1);
        auto& shares = map.shares[static_cast<size_t>(target - map.first)];
        for (int32_t s = firstSource; s <= lastSource; ++s) {
            double overlap = std::min<double>(high, s + 1) - std::max<double>(low, s);
            if (overlap > 0) shares.push_back({s, overlap * scale});  // a share of the target pixel's width
        }
    }
    return map;
}

const uint8_t* sourceRow(const PixelSource& source, int32_t row) {
    auto stride = static_cast<std::ptrdiff_t>(std::abs(source.pitch));
    auto memoryRow = source.pitch < 0 ? static_cast<int32_t>(source.rows) - 1 - row : row;
    return source.buffer + stride * memoryRow;
}

uint8_t level(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

void scaleColourBitmap(const PixelSource& source, int32_t left, int32_t top, double scale, ColourBitmap& out) {
    const auto width = static_cast<int32_t>(source.width);
    const auto rows = static_cast<int32_t>(source.rows);
    // Rows counted downward from the base line, so both axes grow the same way.
    AxisMap across = mapAxis(left, width, scale);
    AxisMap down = mapAxis(-top, rows, scale);
    out.left = across.first;
    out.top = -down.first;
    out.width = static_cast<int32_t>(across.shares.size());
    out.rows = static_cast<int32_t>(down.shares.size());
    out.bgra.assign(static_cast<size_t>(out.width) * out.rows * 4, 0);
    if (out.width == 0 || out.rows == 0 || !source.buffer) return;

    // Across first: every source row becomes a row of target width.
    std::vector<double> narrowed(static_cast<size_t>(rows) * out.width * 4, 0.0);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* row = sourceRow(source, y);
        double* into = &narrowed[static_cast<size_t>(y) * out.width * 4];
        for (int32_t x = 0; x < out.width; ++x)
            for (const Share& share : across.shares[static_cast<size_t>(x)])
                for (int c = 0; c < 4; ++c) into[x * 4 + c] += row[share.source * 4 + c] * share.weight;
    }
    // Then down, rounding once at the end.
    for (int32_t y = 0; y < out.rows; ++y) {
        uint8_t* into = &out.bgra[static_cast<size_t>(y) * out.width * 4];
        for (int32_t x = 0; x < out.width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (const Share& share : down.shares[static_cast<size_t>(y)])
                for (int c = 0; c < 4; ++c)
                    sum[c] += narrowed[(static_cast<size_t>(share.source) * out.width + x) * 4 + c] * share.weight;
            // Straight colour from the premultiplied sums, before any rounding.
            uint8_t alpha = level(sum[3]);
            for (int c = 0; c < 3; ++c) into[x * 4 + c] = alpha == 0 ? 0 : level(sum[c] * 255.0 / sum[3]);
            into[x * 4 + 3] = alpha;
        }
    }
}

}  // namespace glyphsmith
