/*
 * Encodes pictures as PNG in memory, in two ways. Through libpng, startPng, writePngRows and
 * finishPng run in that order on one PngEncoder, whose State carries the libpng structures and the
 * error text while onWrite appends the output to the encoder's bytes; encodePng wraps these calls.
 * In pieces, palettePngHead makes the start, deflateRows compresses groups of rows independently,
 * idatFrame gives the bytes around each group's chunk, and palettePngTail joins their checksums.
 * libpng's errors arrive as long jumps, which header, rows, end and paletteHead turn into false
 * and failed into a Failure.
 */
#include "writers/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <utility>
#include <vector>

#include "writers/run_deflate.h"

namespace glyphsmith {

// libpng's write structures, freed with the encoder.
struct PngEncoder::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string* out = nullptr;
    std::string failure;
    std::vector<png_color> palette;

    // Passing this as the error pointer lets onError find its State. If either creation fails a
    // pointer stays null, which startPng and palettePngHead test before any other libpng call.
    State() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~State() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }

    static void onError(png_structp png, png_const_charp message) {
        auto* self = static_cast<State*>(png_get_error_ptr(png));
        self->failure = message != nullptr ? message : "libpng failed";
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
    static void onWrite(png_structp png, png_bytep data, size_t length) {
        try {
            static_cast<State*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), length);
        } catch (...) {  // nothing may unwind through libpng
            png_error(png, "out of memory");
        }
    }
    static void onFlush(png_structp) {}
};

// onWrite appends through this pointer to the encoder's own bytes, so the encoder has to stay
// where it was made.
PngEncoder::PngEncoder() : state(std::make_unique<State>()) { state->out = &bytes; }
PngEncoder::~PngEncoder() = default;

namespace {

Failure failed(const PngEncoder::State& s) { return "writing the PNG failed: " + s.failure; }

// libpng reports an error by a long jump back to the setjmp in each of
// these, so none holds anything that needs destroying.
bool header(PngEncoder::State& s, int32_t width, int32_t height, int colourType) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, PngEncoder::State::onWrite, PngEncoder::State::onFlush);
    // The pictures are flat areas and sharp edges: runs of one byte are most
    // of what deflate finds, and its run-only search is the fastest.
    png_set_compression_level(s.png, 1);
    png_set_compression_strategy(s.png, Z_RLE);
    // With PNG_FILTER_UP a row equal to the one above becomes all zero bytes, one long run for
    // Z_RLE; palette rows are left as plain indices.
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, colourType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_FILTER_UP);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (!s.palette.empty()) png_set_PLTE(s.png, s.info, s.palette.data(), static_cast<int>(s.palette.size()));
    png_write_info(s.png, s.info);
    return true;
}

bool rows(PngEncoder::State& s, const uint8_t* first, size_t rowBytes, int32_t count) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int32_t y = 0; y < count; ++y) png_write_row(s.png, first + size_t(y) * rowBytes);
    return true;
}

bool end(PngEncoder::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

// channels counts only without a palette: 1 gives grey, any other value RGB. The palette is copied
// into State, where header finds it.
Failure startPng(PngEncoder& png, int32_t width, int32_t height, int32_t channels, const std::vector<Rgb>* palette) {
    PngEncoder::State& s = *png.state;
    if (s.png == nullptr || s.info == nullptr) return "libpng could not start: out of memory";
    if (width < 1 || height < 1) return "a picture needs at least one pixel";
    if (palette != nullptr) {
        if (palette->empty() || palette->size() > 256) return "a palette picture needs 1 to 256 colours";
        for (const Rgb& c : *palette) s.palette.push_back(png_color{c.red, c.green, c.blue});
    }
    int colourType = palette != nullptr ? PNG_COLOR_TYPE_PALETTE : channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    return header(s, width, height, colourType) ? Failure() : failed(s);
}

Failure writePngRows(PngEncoder& png, const uint8_t* first, size_t rowBytes, int32_t count) {
    return rows(*png.state, first, rowBytes, count) ? Failure() : failed(*png.state);
}

Failure finishPng(PngEncoder& png) { return end(*png.state) ? Failure() : failed(*png.state); }

void deflateRows(const uint8_t* first, size_t rowBytes, int32_t count, bool last, DeflatedRows& out) {
    // The rows as the PNG holds them, each after its filter byte (0: none),
    // some at a time in one buffer, after the last byte of the ones before.
    constexpr size_t kBatchBytes = size_t(1) << 16;
    // A row longer than a batch still goes in, alone. With rowBytes 799, line is 800 and a batch
    // takes 65536 / 800 = 81 rows.
    const size_t line = rowBytes + 1, perBatch = std::max<size_t>(1, kBatchBytes / line);
    std::vector<uint8_t, UnfilledAllocator<uint8_t>> batch(1 + perBatch * line);
    out.bytes.clear();
    out.bytes.reserve(line * size_t(std::max(0, count)) / 2 + 64);  // more than these pictures take
    out.adler = 1;
    out.length = 0;
    RunDeflate deflate(out.bytes);
    // A count of 0 or less skips the loop, leaving adler 1 and length 0, but the deflate is still
    // finished.
    for (size_t y = 0; y < size_t(std::max(0, count));) {
        size_t rows = std::min(perBatch, size_t(count) - y), bytes = rows * line;
        for (size_t r = 0; r < rows; ++r) {
            batch[1 + r * line] = 0;
            std::copy_n(first + (y + r) * rowBytes, rowBytes, &batch[2 + r * line]);
        }
        // Starts at index 1: the carried byte in batch[0] was already counted with the batch
        // before.
        out.adler = static_cast<uint32_t>(adler32_z(out.adler, batch.data() + 1, bytes));
        if (y == 0)
            deflate.add(batch.data() + 1, bytes);
        else
            deflate.add(batch.data(), bytes + 1, 1);
        // The rows fill indices 1 to bytes, so batch[bytes] is their last byte; it has to be saved
        // before the next batch overwrites it.
        batch[0] = batch[bytes];
        out.length += bytes;
        y += rows;
    }
    deflate.finish(last);
}

namespace {

// The signature, IHDR and PLTE of a palette picture.
bool paletteHead(PngEncoder::State& s, int32_t width, int32_t height) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, PngEncoder::State::onWrite, PngEncoder::State::onFlush);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(s.png, s.info, s.palette.data(), static_cast<int>(s.palette.size()));
    png_write_info(s.png, s.info);
    return true;
}

constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, fastest

void bigEndian(uint32_t value, uint8_t* to) {
    for (int i = 0; i < 4; ++i) to[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A whole chunk of `type` around `data`.
std::string chunk(const char* type, const uint8_t* data, size_t size) {
    // Length and type take 8 bytes and the CRC 4, so the 2-byte zlib header makes a 14-byte chunk
    // and an empty IEND 12.
    std::string bytes(8 + size + 4, '\0');
    auto* at = reinterpret_cast<uint8_t*>(&bytes[0]);
    bigEndian(static_cast<uint32_t>(size), at);
    std::copy_n(type, 4, at + 4);
    std::copy_n(data, size, at + 8);
    // The CRC covers type and data but not the length, hence at + 4 and 4 + size.
    bigEndian(static_cast<uint32_t>(crc32_z(0, at + 4, 4 + size)), at + 8 + size);
    return bytes;
}

}  // namespace

Failure palettePngHead(int32_t width, int32_t height, const std::vector<Rgb>& palette, std::string& bytes) {
    PngEncoder png;
    PngEncoder::State& s = *png.state;
    if (s.png == nullptr || s.info == nullptr) return "libpng could not start: out of memory";
    if (width < 1 || height < 1) return "a picture needs at least one pixel";
    if (palette.empty() || palette.size() > 256) return "a palette picture needs 1 to 256 colours";
    for (const Rgb& c : palette) s.palette.push_back(png_color{c.red, c.green, c.blue});
    if (!paletteHead(s, width, height)) return failed(s);
    // The zlib header may have a chunk to itself because PNG readers join the data of consecutive
    // IDAT chunks into one stream.
    bytes = std::move(png.bytes) + chunk("IDAT", kZlibHeader, 2);
    return {};
}

IdatFrame idatFrame(const DeflatedRows& part) {
    IdatFrame frame;
    bigEndian(static_cast<uint32_t>(part.bytes.size()), frame.head);
    std::copy_n("IDAT", 4, frame.head + 4);
    // The CRC begins with the type and goes on over the part's bytes, which stay in place instead
    // of being copied into a chunk.
    uLong crc = crc32_z(0, frame.head + 4, 4);
    bigEndian(static_cast<uint32_t>(crc32_z(crc, part.bytes.data(), part.bytes.size())), frame.crc);
    return frame;
}

std::string palettePngTail(const std::vector<DeflatedRows>& parts) {
    // 1 is the Adler-32 of no bytes. adler32_combine needs the length of the part it appends,
    // filter bytes included, and the result depends on the order of the parts.
    uint32_t adler = 1;
    for (const DeflatedRows& part : parts)
        adler = static_cast<uint32_t>(adler32_combine(adler, part.adler, static_cast<z_off_t>(part.length)));
    uint8_t checksum[4];
    bigEndian(adler, checksum);
    return chunk("IDAT", checksum, 4) + chunk("IEND", nullptr, 0);
}

Failure encodePng(const Picture& picture, bool grey, std::string& bytes) {
    PngEncoder png;
    if (Failure why = startPng(png, picture.width, picture.height, grey ? 1 : 3)) return why;
    if (grey) {
        // libpng takes one byte a pixel for grey, so the red channels are gathered into a row
        // first; RGB rows already lie as libpng wants them.
        std::vector<uint8_t> row(static_cast<size_t>(picture.width));
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) row[size_t(x)] = picture.at(x, y)[0];
            if (Failure why = writePngRows(png, row.data(), row.size(), 1)) return why;
        }
    } else if (Failure why = writePngRows(png, picture.pixels.data(), size_t(picture.width) * 3, picture.height)) {
        return why;
    }
    if (Failure why = finishPng(png)) return why;
    // Only set on success; a failure leaves the caller's bytes as they were.
    bytes = std::move(png.bytes);
    return {};
}

}  // namespace glyphsmith
