// The colour glyph filter beside FreeType's strike: one emoji of a colour
// strike font as FreeType loads it, then as glyphsmith scales it to each size
// asked (area averaging on premultiplied colour), then as averaging the
// straight colour would have scaled it, both enlarged to the strike's height
// (each pixel a block), all on white, written as one PNG. Prints for each
// size how far the straight average is from glyphsmith's: the largest and
// the mean channel difference over the glyph, drawn on white.
//
//   colour_filter_picture FONT CODE OUT.png SIZE...
//   colour_filter_picture /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf 0x2B50 star.png 16 24 32
#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/colour_scale.h"
#include "render/font_renderer.h"

using namespace glyphsmith;

namespace {

// Pixels sit in `rgb` as three bytes each, row after row without padding, so pixel (x, y) starts
// at (y * width + x) * 3. `put` does not allocate: `rgb` must already match `width` and `height`.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Blends one straight-alpha pixel over constant white, not over what the canvas holds, so a
    // later draw replaces an earlier one. Index 2 - c turns BGR into RGB. A black pixel with alpha
    // 128 gives 0 + 255 * (1 - 128/255) = 127. Positions off the canvas are ignored.
    void put(int x, int y, const uint8_t* straightBgra) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        double alpha = straightBgra[3] / 255.0;
        for (int c = 0; c < 3; ++c)
            rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
                static_cast<uint8_t>(std::lround(straightBgra[2 - c] * alpha + 255 * (1 - alpha)));
    }
};

bool writePng(const char* path, const Canvas& canvas) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in any of the png calls below
    // ends in this cleanup and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&canvas.rgb[static_cast<size_t>(y) * canvas.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a failed last write may show up only here.
    return std::fclose(out) == 0;
}

// The same box as glyphsmith's, averaged in straight colour: what the
// premultiplied average avoids (transparent pixels' colour bleeding in).
void straightAverage(const std::vector<uint8_t>& premultiplied, int width, int rows, int left, int top, double scale,
                     ColourBitmap& out) {
    // Undo the premultiplication: stored 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0
    // would divide by zero and has no colour to recover, so it becomes black; the minimum keeps a
    // colour larger than its alpha within a byte.
    std::vector<uint8_t> straight = premultiplied;
    for (size_t i = 0; i < straight.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            straight[i + c] = straight[i + 3] == 0 ? 0 : static_cast<uint8_t>(std::min(255, premultiplied[i + c] * 255 / straight[i + 3]));
    // Averaging straight colour as if it were premultiplied, alpha alongside:
    // opaque straight colour weights equally with transparent black.
    for (size_t i = 0; i < straight.size(); i += 4) straight[i + 3] = 255;
    PixelSource colour{PixelFormat::Bgra, 256, static_cast<uint32_t>(rows), static_cast<uint32_t>(width), width * 4,
                       straight.data()};
    PixelSource alpha = colour;
    // Alpha goes into all four channels, which keeps each pixel valid as premultiplied colour, and
    // a second pass over the same box then yields the averaged coverage.
    std::vector<uint8_t> alphaOnly(premultiplied.size());
    for (size_t i = 0; i < alphaOnly.size(); i += 4) alphaOnly[i] = alphaOnly[i + 1] = alphaOnly[i + 2] = alphaOnly[i + 3] = premultiplied[i + 3];
    alpha.buffer = alphaOnly.data();
    ColourBitmap coverage;
    scaleColourBitmap(colour, left, top, scale, out);
    scaleColourBitmap(alpha, left, top, scale, coverage);
    // The colour pass ran fully opaque, so the real coverage is put back here. Averaging one
    // opaque pixel of channel value 255 with one transparent pixel gives about 128 at alpha 128,
    // which is about 191 on white, where the premultiplied average keeps 255.
    for (size_t i = 0; i < out.bgra.size(); i += 4) out.bgra[i + 3] = coverage.bgra[i + 3];
}

// Integer division repeats each source pixel as a zoom x zoom block: at zoom 4, columns 0 to 3
// read pixel 0 and column 4 reads pixel 1.
void drawZoomed(Canvas& canvas, int atX, int atY, const ColourBitmap& bitmap, int zoom) {
    for (int y = 0; y < bitmap.rows * zoom; ++y)
        for (int x = 0; x < bitmap.width * zoom; ++x)
            canvas.put(atX + x, atY + y, &bitmap.bgra[(static_cast<size_t>(y / zoom) * bitmap.width + x / zoom) * 4]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: colour_filter_picture FONT CODE OUT.png SIZE...\n");
        return 2;
    }
    const auto code = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0));
    FT_Library library;
    FT_Face face;
    // The order matters: each call needs what the one before it set up, and the strike count is
    // checked before strike 0 is selected. FreeType returns nonzero on error, and without
    // FT_LOAD_COLOR it would not deliver BGRA.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) || face->num_fixed_sizes == 0 ||
        FT_Select_Size(face, 0) || FT_Load_Char(face, code, FT_LOAD_COLOR) ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        std::fprintf(stderr, "colour_filter_picture: %s has no colour strike glyph for U+%04X\n", argv[1], code);
        return 1;
    }
    const FT_Bitmap& strike = face->glyph->bitmap;
    const int width = static_cast<int>(strike.width), rows = static_cast<int>(strike.rows);
    // Rows are copied one by one because the strike's pitch may exceed width * 4, while the code
    // below expects packed rows.
    std::vector<uint8_t> premultiplied(static_cast<size_t>(width) * rows * 4);
    for (int y = 0; y < rows; ++y)
        std::copy_n(strike.buffer + y * strike.pitch, width * 4, &premultiplied[static_cast<size_t>(y) * width * 4]);
    const int left = face->glyph->bitmap_left, top = face->glyph->bitmap_top;
    // y_ppem is in 26.6 fixed point: 6976 / 64 = 109 pixels, so size 16 scales by 16 / 109, about
    // 0.147.
    const double strikePixels = face->available_sizes[0].y_ppem / 64.0;

    const int gap = 8, sizes = argc - 4;
    Canvas canvas;
    canvas.height = gap * 3 + rows * 2;
    // One column for the strike and one for each size. A strike 136 wide with three sizes needs 8
    // + 144 * 4 = 584 pixels.
    canvas.width = gap + (width + gap) * (1 + sizes);
    canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, 255);
    ColourBitmap original;
    PixelSource source{PixelFormat::Bgra, 256, static_cast<uint32_t>(rows), static_cast<uint32_t>(width), width * 4,
                       premultiplied.data()};
    // Scale 1.0 keeps the size; the pass is there because the strike is premultiplied and `put`
    // takes straight colour.
    scaleColourBitmap(source, left, top, 1.0, original);
    drawZoomed(canvas, gap, gap, original, 1);

    for (int i = 0; i < sizes; ++i) {
        const int size = std::atoi(argv[4 + i]);
        FontRenderer renderer(argv[1], static_cast<uint32_t>(size), 8);
        GlyphImage image;
        ColourBitmap ours, straight;
        if (!renderer.ready() || !renderer.renderGlyph(code, image, ours.bgra)) {
            std::fprintf(stderr, "colour_filter_picture: glyphsmith cannot render U+%04X at %d pixels\n", code, size);
            return 1;
        }
        ours.width = image.width;
        ours.rows = image.rows;
        straightAverage(premultiplied, width, rows, left, top, size / strikePixels, straight);
        // Whole blocks only: a 128-row strike and a 15-row glyph give zoom 8, drawn 120 pixels
        // high. A glyph taller than the strike stays at 1.
        const int zoom = std::max(1, rows / ours.rows);
        const int x = gap + (width + gap) * (1 + i);
        drawZoomed(canvas, x, gap, ours, zoom);
        drawZoomed(canvas, x, gap * 2 + rows, straight, zoom);
        int largest = 0;
        double total = 0;
        for (size_t p = 0; p < ours.bgra.size(); p += 4)
            for (int c = 0; c < 3; ++c) {
                // Both colours are composited on white before they are compared, so colour hidden
                // under zero alpha counts for nothing: both sides give 255.
                double a = ours.bgra[p + c] * ours.bgra[p + 3] / 255.0 + 255 - ours.bgra[p + 3];
                double b = straight.bgra[p + c] * straight.bgra[p + 3] / 255.0 + 255 - straight.bgra[p + 3];
                largest = std::max(largest, static_cast<int>(std::lround(std::abs(a - b))));
                total += std::abs(a - b);
            }
        // The mean runs over three channels of every pixel in the glyph's box, so transparent
        // surroundings lower it.
        std::printf("U+%04X at %d px: %d x %d, zoom %d; straight averaging against premultiplied, on white: "
                    "largest %d, mean %.2f levels a channel\n",
                    code, size, ours.width, ours.rows, zoom, largest, total / (ours.bgra.size() / 4 * 3));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return writePng(argv[3], canvas) ? 0 : 1;
}
