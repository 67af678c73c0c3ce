#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "writers/picture.h"
#include "writers/run_deflate.h"

namespace glyphsmith {

// A PNG encoded into memory through libpng, its rows handed in as they are
// ready, so a picture's last rows may be drawn after its first were encoded.
struct PngEncoder {
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    struct State;
    std::unique_ptr<State> state;
    std::string bytes;  // the PNG so far
};

// The header of an 8-bit PNG: grey, RGB, or with `palette` (at most 256 colours) a palette picture.
Failure startPng(PngEncoder& png, int32_t width, int32_t height, int32_t channels, const std::vector<Rgb>* palette = nullptr);
// `count` rows, each width * channels bytes (one byte a pixel with a palette).
Failure writePngRows(PngEncoder& png, const uint8_t* first, size_t rowBytes, int32_t count);
Failure finishPng(PngEncoder& png);

// Part of a palette picture's rows deflated on its own (filter byte 0 before
// each row), so that the parts of one picture can be deflated side by side;
// the parts in order, the last one `last`, make the picture's one zlib stream.
struct DeflatedRows {
    DeflateBytes bytes;
    uint32_t adler = 1;   // of the rows' bytes, filter bytes included
    uint64_t length = 0;  // how many bytes that is
};
// Deflated by RunDeflate (writers/run_deflate.h): runs of one index are what these pictures are made of.
void deflateRows(const uint8_t* first, size_t rowBytes, int32_t count, bool last, DeflatedRows& out);

// A palette PNG of `width` x `height` whose rows are deflated in parts, in
// pieces, so that it can be written as its parts are deflated: its head (the signature, IHDR, PLTE and an IDAT chunk of the
// zlib header), then one IDAT chunk a part in order (the 8 bytes before the
// part's and the 4 after from idatFrame), then its tail (an IDAT chunk of
// the stream's checksum, and IEND).
Failure palettePngHead(int32_t width, int32_t height, const std::vector<Rgb>& palette, std::string& bytes);
struct IdatFrame {
    uint8_t head[8];  // the length and the type
    uint8_t crc[4];
};
IdatFrame idatFrame(const DeflatedRows& part);
std::string palettePngTail(const std::vector<DeflatedRows>& parts);

// A whole picture as a PNG: grey when `grey` (each pixel's red channel), RGB otherwise.
Failure encodePng(const Picture& picture, bool grey, std::string& bytes);

}  // namespace glyphsmith
