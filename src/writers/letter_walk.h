#pragma once
#include <cstdint>
#include <vector>

#include "render/font_renderer.h"
#include "render/glyph_image.h"

// One letter as the walk hands it to a writer.
struct WalkedLetter {
    const GlyphImage& image;  // empty glyph (box 0 x 0) when rendering failed
    const uint8_t* bytes;     // the bitmap as stored (repacked at 1 bpp)
    int32_t length;           // glyphBitmapLength(image)
    int32_t ofsX;
    int32_t ofsY;
    bool rendered;
};
