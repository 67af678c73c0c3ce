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

// A picture of 8-bit red, green and blue, rows top to bottom.
struct ColourPicture {
    int width = 0;
    int height = 0;
    std::string rgb;  // width * height * 3 bytes

    // Channel `c` (0 red, 1 green, 2 blue) of the pixel at (x, y), white outside the picture.
    int at(int x, int y, int c) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return static_cast<unsigned char>(rgb[(static_cast<size_t>(y) * width + x) * 3 + c]);
    }
};

// Reads a binary PPM (P6, maxval 255); throws std::runtime_error on anything else.
ColourPicture readPpm(const std::string& path);

// Reads any PNG as 8-bit RGB; throws std::runtime_error when it cannot.
ColourPicture readPngAsColour(const std::string& path);

// Writes the picture as a colour PNG, each pixel `scale` x `scale` times.
void writePng(const std::string& path, const ColourPicture& picture, int scale);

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
