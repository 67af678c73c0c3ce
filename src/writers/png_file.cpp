#include "writers/png_file.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace glyphsmith {

namespace {

// libpng's write structures, freed on every way out.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string failure;

    PngWriter() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~PngWriter() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    static void onError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngWriter*>(png_get_error_ptr(png));
        self->failure = message != nullptr ? message : "libpng failed";
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
};

// The encoding itself. libpng reports an error by a long jump back to the
// setjmp here, so nothing in this frame may need destroying: the rows live
// in the caller's frame.
bool encode(PngWriter& writer, std::FILE* file, const Picture& picture, bool grey, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_init_io(writer.png, file);
    // The pictures are large flat areas and sharp edges: the fastest zlib level loses little here.
    png_set_compression_level(writer.png, 1);
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(writer.png, writer.info);
    png_write_image(writer.png, rows.data());
    png_write_end(writer.png, writer.info);
    return true;
}

}  // namespace

std::string writePng(std::FILE* file, const Picture& picture, bool grey) {
    if (picture.width < 1 || picture.height < 1) return "a picture needs at least one pixel";
    PngWriter writer;
    if (writer.png == nullptr || writer.info == nullptr) return "libpng could not start: out of memory";
    std::vector<uint8_t> greyPixels;
    if (grey) {
        greyPixels.resize(size_t(picture.width) * size_t(picture.height));
        for (size_t i = 0; i < greyPixels.size(); ++i) greyPixels[i] = picture.pixels[i * 3];
    }
    std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
    size_t rowBytes = size_t(picture.width) * (grey ? 1 : 3);
    uint8_t* first = grey ? greyPixels.data() : const_cast<uint8_t*>(picture.pixels.data());
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = first + y * rowBytes;
    if (!encode(writer, file, picture, grey, rows)) return "writing the PNG failed: " + writer.failure;
    return {};
}

}  // namespace glyphsmith
