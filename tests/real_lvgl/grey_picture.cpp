/*
 * Turns picture files into in-memory grey or RGB pixels and back, and measures how far two grey
 * pictures differ. The PGM and PPM readers parse the text header themselves and accept a file only
 * if its pixel bytes match the stated size exactly, while PNG input goes through libpng. PNG
 * output is assembled by hand: both writePng overloads build filter-prefixed rows, which
 * writeRawPng wraps in a stored zlib stream and checksummed chunks. Failures in the readers
 * surface as std::runtime_error.
 */
#include "grey_picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "test_support.h"

GreyPicture readPgm(const std::string& path) {
    std::string bytes = readFileBytes(path);
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    GreyPicture picture;
    header >> magic >> picture.width >> picture.height >> maxValue;
    if (!header || magic != "P5" || maxValue != 255 || picture.width <= 0 || picture.height <= 0)
        throw std::runtime_error(path + " is not an 8-bit binary PGM");
    // For "P5\n4 2\n255\n" the stream stops at offset 10, so pixels start at 11 and the file must
    // be 19 bytes long. Skipping exactly one byte matters because a first pixel may itself have a
    // whitespace value.
    size_t start = static_cast<size_t>(header.tellg()) + 1;  // one whitespace byte ends the header
    size_t size = static_cast<size_t>(picture.width) * picture.height;
    if (bytes.size() != start + size) throw std::runtime_error(path + " has the wrong number of pixel bytes");
    picture.pixels = bytes.substr(start);
    return picture;
}

GreyPicture readPngAsGrey(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(path + ": " + image.message);
    // Replaces the format libpng found in the file, which asks it to convert; it must be set
    // before PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_GRAY;
    GreyPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // With no background passed below, libpng composes transparent pixels onto what the buffer
    // already holds, so the zero fill makes them black.
    picture.pixels.assign(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, &picture.pixels[0], 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(path + ": " + image.message);
    }
    return picture;
}

ColourPicture readPngAsColour(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(path + ": " + image.message);
    image.format = PNG_FORMAT_RGB;
    ColourPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.assign(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, &picture.rgb[0], 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(path + ": " + image.message);
    }
    return picture;
}

namespace {

// PNG lengths, sizes and checksums, and the Adler-32 that ends a zlib stream, are stored most
// significant byte first.
void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives an all-ones mask when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the data alone, but the CRC covers the type and the data.
void appendChunk(std::string& png, const std::string& type, const std::string& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    std::string typed = type + data;
    png += typed;
    appendBigEndian(png, crc32Of(typed));
}

// A zlib stream of stored (uncompressed) blocks: no compressor needed.
std::string storedZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, only the
    // second flagged as last. Testing at the end still gives empty input its one final block.
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The length is followed by its ones' complement, both low byte first, which a decoder
        // checks.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; both sums are kept modulo 65521 and `b` goes in the
    // upper half.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, b << 16 | a);
    return out;
}

}  // namespace

namespace {

// A PNG of `raw` rows (each led by its filter byte) of 8-bit `colourType` pixels.
void writeRawPng(const std::string& path, int width, int height, char colourType, const std::string& raw) {
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    // Explicit lengths are needed for the zero bytes, since a plain literal would end at the first
    // one.
    header += std::string("\x08", 1) + colourType + std::string("\x00\x00\x00", 3);  // deflate, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlib(raw));
    appendChunk(png, "IEND", "");
    writeFileBytes(path, png);
}

}  // namespace

void writePng(const std::string& path, const GreyPicture& picture, int scale) {
    int width = picture.width * scale, height = picture.height * scale;
    std::string raw;
    raw.reserve(static_cast<size_t>(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter type: none
        // Integer division repeats pixels: at scale 3, columns 0-2 read source column 0 and
        // columns 3-5 read column 1.
        for (int x = 0; x < width; ++x) raw += static_cast<char>(picture.at(x / scale, y / scale));
    }
    writeRawPng(path, width, height, 0, raw);
}

ColourPicture readPpm(const std::string& path) {
    std::string bytes = readFileBytes(path);
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    ColourPicture picture;
    header >> magic >> picture.width >> picture.height >> maxValue;
    if (!header || magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0)
        throw std::runtime_error(path + " is not an 8-bit binary PPM");
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    size_t size = static_cast<size_t>(picture.width) * picture.height * 3;
    if (bytes.size() != start + size) throw std::runtime_error(path + " has the wrong number of pixel bytes");
    picture.rgb = bytes.substr(start);
    return picture;
}

void writePng(const std::string& path, const ColourPicture& picture, int scale) {
    int width = picture.width * scale, height = picture.height * scale;
    std::string raw;
    // Each row is one filter byte plus three bytes per pixel, matching colour type 2 below.
    raw.reserve(static_cast<size_t>(width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) raw += static_cast<char>(picture.at(x / scale, y / scale, c));
    }
    writeRawPng(path, width, height, 2, raw);
}

PictureDifference differenceOf(const GreyPicture& a, const GreyPicture& b, int dx, int dy) {
    PictureDifference difference;
    // The bounds enclose both pictures: two 10-wide ones with dx 3 are compared over columns 0 to
    // 12. Where only one picture has a pixel, at() supplies white for the other, so ink there
    // counts as a difference and white does not.
    int x1 = std::min(0, dx), y1 = std::min(0, dy);
    int x2 = std::max(a.width, b.width + dx), y2 = std::max(a.height, b.height + dy);
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            int d = std::abs(a.at(x, y) - b.at(x - dx, y - dy));
            if (d == 0) continue;
            difference.largest = std::max(difference.largest, d);
            difference.total += d;
            ++difference.count;
        }
    }
    return difference;
}
