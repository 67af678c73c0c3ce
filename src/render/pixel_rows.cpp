/*
 * Turns a bitmap of any of the three pixel formats into rows ordered from the top, as gray bytes
 * or as single bits. Both writers find a source row through rowStart, so the storage direction is
 * settled in one place. They read single pixels through grayAt unless the source already has the
 * wanted form, when whole rows are copied. The output vector is resized to the exact result and
 * its old contents are lost.
 */
#include "render/pixel_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace glyphsmith {

namespace {

// The first byte of row `row` counted from the top, whichever way the rows are stored.
const uint8_t* rowStart(const PixelSource& source, uint32_t row) {
    auto stride = static_cast<std::ptrdiff_t>(std::abs(source.pitch));
    // With a negative pitch the top row lies highest in memory: for 3 rows and a pitch of -4, row
    // 0 is memory row 2, at buffer + 8.
    auto memoryRow = source.pitch < 0 ? source.rows - 1 - row : row;
    return source.buffer + stride * static_cast<std::ptrdiff_t>(memoryRow);
}

uint8_t scaleLevel(uint8_t value, int32_t levels) {
    if (levels < 2 || levels >= 256) return value;
    int32_t top = levels - 1;
    // A value above the top level is clamped, so the scaled result cannot pass 255.
    int32_t level = std::min<int32_t>(value, top);
    // Adding top / 2 rounds to the nearest value: with 4 levels, top is 3 and level 2 gives (510 +
    // 1) / 3 = 170.
    return static_cast<uint8_t>((level * 255 + top / 2) / top);
}

uint8_t grayAt(const PixelSource& source, const uint8_t* row, uint32_t x) {
    switch (source.format) {
    case PixelFormat::Mono: return (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    case PixelFormat::Bgra: return row[x * 4 + 3];
    case PixelFormat::Gray: break;
    }
    return scaleLevel(row[x], source.levels);
}

}  // namespace

void writeGrayRows(const PixelSource& source, std::vector<uint8_t>& gray) {
    gray.resize(static_cast<size_t>(source.rows) * source.width);
    uint8_t* out = gray.data();
    bool plainGray = source.format == PixelFormat::Gray && (source.levels < 2 || source.levels >= 256);
    for (uint32_t row = 0; row < source.rows; ++row, out += source.width) {
        const uint8_t* in = rowStart(source, row);
        if (plainGray) {
            if (source.width) std::memcpy(out, in, source.width);
            continue;
        }
        for (uint32_t x = 0; x < source.width; ++x) out[x] = grayAt(source, in, x);
    }
}

int32_t writeMonoRows(const PixelSource& source, std::vector<uint8_t>& mono) {
    if (source.format == PixelFormat::Mono) {
        auto rowBytes = static_cast<uint32_t>(std::abs(source.pitch));
        mono.resize(static_cast<size_t>(source.rows) * rowBytes);
        for (uint32_t row = 0; row < source.rows; ++row)
            if (rowBytes) std::memcpy(mono.data() + static_cast<size_t>(row) * rowBytes, rowStart(source, row), rowBytes);
        return static_cast<int32_t>(rowBytes);
    }
    uint32_t rowBytes = (source.width + 7) / 8;
    // Bits are only ORed in below, so the bytes must start at zero; a width of 10 takes 2 bytes
    // and leaves the last 6 bits clear.
    mono.assign(static_cast<size_t>(source.rows) * rowBytes, 0);
    for (uint32_t row = 0; row < source.rows; ++row) {
        const uint8_t* in = rowStart(source, row);
        uint8_t* out = mono.data() + static_cast<size_t>(row) * rowBytes;
        for (uint32_t x = 0; x < source.width; ++x)
            if (grayAt(source, in, x) >= 128) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return static_cast<int32_t>(rowBytes);
}

}  // namespace glyphsmith
