#pragma once
#include <cstdint>
#include <vector>

namespace glyphsmith {

// How the pixels of a rasterised bitmap are stored.
enum class PixelFormat {
    Mono,  // one bit per pixel, leftmost pixel in the most significant bit
    Gray,  // one byte per pixel, values 0 .. levels - 1
    Bgra,  // four bytes per pixel: blue, green, red, alpha
};

// A bitmap as the font engine hands it out, described without its types.
struct PixelSource {
    PixelFormat format = PixelFormat::Gray;
    int32_t levels = 256;  // gray levels of a Gray bitmap: 2, 4, 16 or 256
    uint32_t rows = 0;
    uint32_t width = 0;    // pixels per row
    int32_t pitch = 0;     // bytes from one row to the next; negative when stored bottom-up
    const uint8_t* buffer = nullptr;  // lowest address of the pixel memory
};

// Writes one gray byte 0..255 per pixel into `gray`, rows of `width` bytes from
// the top row down. Gray levels are scaled to 0..255, Bgra is taken by its alpha.
void writeGrayRows(const PixelSource& source, std::vector<uint8_t>& gray);

// Writes monochrome rows from the top row down into `mono`, leftmost pixel in
// the most significant bit, and returns the bytes per row. Mono rows are copied
// with their padding (|pitch| bytes); other formats are thresholded at 128 of
// 255 into rows of (width + 7) / 8 bytes.
int32_t writeMonoRows(const PixelSource& source, std::vector<uint8_t>& mono);

}  // namespace glyphsmith
