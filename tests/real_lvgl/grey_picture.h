#pragma once
#include <cstdint>
#include <string>

// An 8-bit grey picture, rows top to bottom, 255 = white.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::string pixels;  // width * height bytes

    // The pixel at (x, y), white outside the picture.
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]);
    }
};

// Reads a binary PGM (P5, maxval 255); throws std::runtime_error on anything else.
GreyPicture readPgm(const std::string& path);

// Reads any PNG as 8-bit grey (libpng's own conversion); throws std::runtime_error when it cannot.
GreyPicture readPngAsGrey(const std::string& path);

// Writes the picture as a grey PNG, each pixel `scale` x `scale` times for viewing.
void writePng(const std::string& path, const GreyPicture& picture, int scale);

// How far `b`, moved by (dx, dy), is from `a`: over the union of both pictures,
// the largest per-pixel difference, their sum and how many pixels differ.
struct PictureDifference {
    int largest = 0;
    long long total = 0;
    long long count = 0;
};
PictureDifference differenceOf(const GreyPicture& a, const GreyPicture& b, int dx, int dy);
