#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/glyph_image.h"

using namespace glyphsmith;

// The pixel values of a rendered letter, `width` per row from the top row down,
// padding dropped. At 1 bpp `bytes` is the continuous stream of packMonoBits;
// at 2, 4 and 8 bpp the renderer's rows of rowBytes bytes.
std::vector<int> unpackGlyph(const GlyphImage& image, const std::vector<uint8_t>& bytes);

// Whether every place past `width` in each stored row (2 and 4 bpp) and every
// fill bit after the last pixel (1 bpp) is 0.
bool paddingIsZero(const GlyphImage& image, const std::vector<uint8_t>& bytes);

// A letter as FreeType itself renders it, loaded straight from the font.
struct ReferenceGlyph {
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> rawRows;  // FreeType's rows from the top down, |pitch| bytes each
    std::vector<int> pixels;       // reduced to the depth asked for, `width` per row
    long bearingX = 0, bearingY = 0, height = 0;  // 26.6 metrics
    long advanceX = 0;                            // the hinted advance, 26.6
    int bitmapLeft = 0, bitmapTop = 0;            // where FreeType put the bitmap, whole pixels
};

struct ReferenceFaceHandles;

// FreeType opened directly on face `face` of a font, at one pixel size; every
// load adds `loadFlags` (hinting flags such as FT_LOAD_NO_HINTING).
struct ReferenceFace {
    ReferenceFace(const std::string& path, uint32_t size, long face = 0, int32_t loadFlags = 0);
    ~ReferenceFace();
    ReferenceFace(const ReferenceFace&) = delete;
    ReferenceFace& operator=(const ReferenceFace&) = delete;

    bool opened() const;
    // Loads `code` (with FT_LOAD_MONOCHROME at 1 bpp), renders it mono or gray and
    // reduces gray pixels to `bpp` bits (gray >> (8 - bpp)). False when FreeType fails.
    bool load(uint32_t code, int32_t bpp, ReferenceGlyph& glyph);
    // Loads `code` as a colour bitmap: rawRows are FreeType's premultiplied BGRA. False for any other bitmap.
    bool loadColour(uint32_t code, ReferenceGlyph& glyph);

    std::unique_ptr<ReferenceFaceHandles> handles;
    int32_t extraFlags = 0;
};

std::string hexBytes(const std::vector<uint8_t>& bytes);
