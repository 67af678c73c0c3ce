// Turning the engine's pixel formats into gray rows and monochrome rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pixel_rows.h"
#include "render/whole_pixels.h"

using namespace glyphsmith;

namespace {

// The result only points into the memory, so the vector must outlive it; the cases do. The buffer
// is the lowest address even for a negative pitch, where the top row lies last: {3, 4, 1, 2} with
// pitch -2 reads as 1, 2, 3, 4.
PixelSource source(PixelFormat format, int32_t levels, uint32_t rows, uint32_t width, int32_t pitch,
                   const std::vector<uint8_t>& memory) {
    PixelSource s;
    s.format = format;
    s.levels = levels;
    s.rows = rows;
    s.width = width;
    s.pitch = pitch;
    s.buffer = memory.data();
    return s;
}

}  // namespace

// Fewer levels are stretched to 0..255, so the highest level gives 255: of 4 levels, 1 becomes 1 *
// 255 / 3 = 85, and of 16 levels, 8 becomes 8 * 17 = 136. The output has no padding and runs top
// row first, whatever the pitch.
TEST(PixelRows, GrayRowsFromEveryFormat) {
    struct Case {
        std::string name;
        PixelFormat format;
        int32_t levels;
        uint32_t rows, width;
        int32_t pitch;
        std::vector<uint8_t> memory, gray;
    } cases[] = {
        {"2 levels", PixelFormat::Gray, 2, 1, 2, 2, {0, 1}, {0, 255}},
        {"4 levels", PixelFormat::Gray, 4, 1, 4, 4, {0, 1, 2, 3}, {0, 85, 170, 255}},
        {"16 levels", PixelFormat::Gray, 16, 1, 4, 4, {0, 1, 8, 15}, {0, 17, 136, 255}},
        {"256 levels unchanged", PixelFormat::Gray, 256, 1, 3, 3, {0, 0x7F, 0xFF}, {0, 0x7F, 0xFF}},
        {"padded gray rows", PixelFormat::Gray, 256, 2, 3, 4, {1, 2, 3, 9, 4, 5, 6, 9}, {1, 2, 3, 4, 5, 6}},
        {"bottom-up gray rows", PixelFormat::Gray, 256, 2, 2, -2, {3, 4, 1, 2}, {1, 2, 3, 4}},
        {"bottom-up 4 levels", PixelFormat::Gray, 4, 2, 1, -1, {3, 1}, {85, 255}},
        {"mono bits", PixelFormat::Mono, 2, 2, 9, 2, {0xA0, 0x80, 0x01, 0x00}, {255, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0}},
        {"bottom-up mono", PixelFormat::Mono, 2, 2, 2, -1, {0x40, 0x80}, {255, 0, 0, 255}},
        {"bgra by alpha", PixelFormat::Bgra, 256, 1, 2, 8, {10, 20, 30, 200, 255, 255, 255, 0}, {200, 0}},
        {"bottom-up bgra", PixelFormat::Bgra, 256, 2, 1, -4, {0, 0, 0, 7, 0, 0, 0, 9}, {9, 7}},
        {"no rows", PixelFormat::Gray, 4, 0, 5, 5, {}, {}},
    };
    for (const Case& c : cases) {
        // The stale byte must be gone even when there are no rows to write.
        std::vector<uint8_t> gray = {42};
        writeGrayRows(source(c.format, c.levels, c.rows, c.width, c.pitch, c.memory), gray);
        EXPECT_EQ(gray, c.gray) << c.name;
    }
}

// Monochrome rows are copied with their padding bits, and the row size is the pitch without its
// sign. Other formats set a bit from 128 up, after scaling: levels 0, 1, 2, 3 of 4 become 0, 85,
// 170, 255, so the bits are 0011 and the byte is 0x30. Their rows take only the bytes the width
// needs, 2 for 9 pixels.
TEST(PixelRows, MonoRowsCopyMonoAndThresholdTheRest) {
    struct Case {
        std::string name;
        PixelFormat format;
        int32_t levels;
        uint32_t rows, width;
        int32_t pitch;
        std::vector<uint8_t> memory;
        int32_t rowBytes;
        std::vector<uint8_t> mono;
    } cases[] = {
        {"mono keeps its padding", PixelFormat::Mono, 2, 2, 3, 2, {0xA0, 0x11, 0x40, 0x22}, 2, {0xA0, 0x11, 0x40, 0x22}},
        {"bottom-up mono", PixelFormat::Mono, 2, 2, 3, -1, {0x40, 0xA0}, 1, {0xA0, 0x40}},
        {"gray at 128", PixelFormat::Gray, 256, 1, 4, 4, {127, 128, 255, 0}, 1, {0x60}},
        {"gray wider than a byte", PixelFormat::Gray, 256, 1, 9, 9, {255, 0, 0, 0, 0, 0, 0, 255, 200}, 2, {0x81, 0x80}},
        {"2 levels scale before the threshold", PixelFormat::Gray, 4, 1, 4, 4, {0, 1, 2, 3}, 1, {0x30}},
        {"bottom-up gray", PixelFormat::Gray, 256, 2, 1, -1, {0, 255}, 1, {0x80, 0x00}},
        {"bgra alpha", PixelFormat::Bgra, 256, 1, 2, 8, {0, 0, 0, 128, 255, 255, 255, 127}, 1, {0x80}},
    };
    for (const Case& c : cases) {
        // Longer than any expected result, so leftovers at the end would show.
        std::vector<uint8_t> mono = {42, 42, 42, 42, 42, 42};
        int32_t rowBytes = writeMonoRows(source(c.format, c.levels, c.rows, c.width, c.pitch, c.memory), mono);
        EXPECT_EQ(rowBytes, c.rowBytes) << c.name;
        EXPECT_EQ(mono, c.mono) << c.name;
    }
}

TEST(WholePixels, TruncateTowardZero) {
    struct Case {
        int64_t fixed;
        int32_t pixels;
    } cases[] = {{-96, -1}, {640 - 768, -2}, {96, 1}, {-64, -1}, {-63, 0}, {0, 0}, {127, 1}};
    for (const Case& c : cases) EXPECT_EQ(wholePixels(c.fixed), c.pixels) << c.fixed;
}
