/*
 * Loads glyphs straight from FreeType and reduces them to one number per pixel, so that a glyph in
 * its stored, packed form can be compared with them. A ReferenceFace holds one face at one pixel
 * size; its two load methods fill a ReferenceGlyph from the face's glyph slot, which the next load
 * overwrites. The unpacking function brings stored bytes to that same row-by-row list, and the
 * padding check covers the bits that the list leaves out.
 */
#include "reference_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

using namespace glyphsmith;

std::vector<int> unpackGlyph(const GlyphImage& image, const std::vector<uint8_t>& bytes) {
    std::vector<int> pixels;
    for (int row = 0; row < image.rows; ++row) {
        for (int x = 0; x < image.width; ++x) {
            if (image.bpp == 1) {
                // At 1 bpp the rows follow each other with no byte alignment: with boxWidth 10,
                // row 1 and x 3 give bit 13, which is byte 1, shift 2.
                size_t p = static_cast<size_t>(row) * image.boxWidth + x;
                pixels.push_back((bytes.at(p / 8) >> (7 - p % 8)) & 1);
            } else {
                int perByte = 8 / image.bpp;
                uint8_t byte = bytes.at(static_cast<size_t>(row) * image.rowBytes + x / perByte);
                // The leftmost pixel sits in the highest bits: at 2 bpp, x 5 is the second pixel
                // of byte 1, so the shift is 4.
                int shift = 8 - image.bpp * (x % perByte + 1);
                pixels.push_back((byte >> shift) & ((1 << image.bpp) - 1));
            }
        }
    }
    return pixels;
}

bool paddingIsZero(const GlyphImage& image, const std::vector<uint8_t>& bytes) {
    if (image.bpp == 1) {
        size_t pixels = static_cast<size_t>(image.rows) * image.boxWidth;
        // Only the tail after the last row is checked here: 3 rows of 5 fill 15 bits, leaving bit
        // 15 of two bytes.
        for (size_t p = pixels; p < bytes.size() * 8; ++p)
            if ((bytes[p / 8] >> (7 - p % 8)) & 1) return false;
        return true;
    }
    if (image.bpp == 8) return true;
    int perByte = 8 / image.bpp;
    for (int row = 0; row < image.rows; ++row) {
        // Each row is padded on its own: width 5 at 2 bpp in 2 row bytes leaves places 5 to 7.
        for (int place = image.width; place < image.rowBytes * perByte; ++place) {
            uint8_t byte = bytes.at(static_cast<size_t>(row) * image.rowBytes + place / perByte);
            int shift = 8 - image.bpp * (place % perByte + 1);
            if ((byte >> shift) & ((1 << image.bpp) - 1)) return false;
        }
    }
    return true;
}

struct ReferenceFaceHandles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

ReferenceFace::ReferenceFace(const std::string& path, uint32_t size, long face, int32_t loadFlags)
    : handles(std::make_unique<ReferenceFaceHandles>()), extraFlags(loadFlags) {
    FT_Init_FreeType(&handles->library);
    if (FT_New_Face(handles->library, path.c_str(), face, &handles->face) != 0) handles->face = nullptr;
    // Width 0 means the same as the height. A face that refuses the size is closed, so opened()
    // answers for both steps.
    if (handles->face && FT_Set_Pixel_Sizes(handles->face, 0, size) != 0) {
        FT_Done_Face(handles->face);
        handles->face = nullptr;
    }
}

ReferenceFace::~ReferenceFace() {
    // The face goes first, because closing the library also frees the faces opened from it.
    if (handles->face) FT_Done_Face(handles->face);
    FT_Done_FreeType(handles->library);
}

bool ReferenceFace::opened() const { return handles->face != nullptr; }

namespace {

void copyRows(const FT_GlyphSlot slot, ReferenceGlyph& glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.pitch = bitmap.pitch;
    glyph.bearingX = slot->metrics.horiBearingX;
    glyph.bearingY = slot->metrics.horiBearingY;
    glyph.height = slot->metrics.height;
    glyph.advanceX = slot->advance.x;
    glyph.bitmapLeft = slot->bitmap_left;
    glyph.bitmapTop = slot->bitmap_top;
    int stride = std::abs(bitmap.pitch);
    glyph.rawRows.clear();
    for (int row = 0; row < glyph.rows; ++row) {
        // With a negative pitch the bottom row is read as first in memory, so rawRows still runs
        // from top to bottom, row padding included.
        int memoryRow = bitmap.pitch < 0 ? glyph.rows - 1 - row : row;
        const uint8_t* start = bitmap.buffer + static_cast<size_t>(memoryRow) * stride;
        glyph.rawRows.insert(glyph.rawRows.end(), start, start + stride);
    }
}

}  // namespace

bool ReferenceFace::load(uint32_t code, int32_t bpp, ReferenceGlyph& glyph) {
    // Rendered in the mode asked for by its own call: FT_LOAD_RENDER would
    // render a light-hinted glyph in gray, FT_LOAD_MONOCHROME or not.
    FT_Int32 flags = extraFlags | (bpp == 1 ? FT_LOAD_MONOCHROME : 0);
    if (!handles->face || FT_Load_Char(handles->face, code, flags) != 0) return false;
    FT_GlyphSlot slot = handles->face->glyph;
    if (FT_Render_Glyph(slot, bpp == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
    int expectedMode = bpp == 1 ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
    // A blank glyph such as the space has no rows, so its pixel mode is not checked.
    if (slot->bitmap.rows > 0 && slot->bitmap.pixel_mode != expectedMode) return false;
    copyRows(slot, glyph);
    int stride = std::abs(glyph.pitch);
    glyph.pixels.clear();
    for (int row = 0; row < glyph.rows; ++row) {
        for (int x = 0; x < glyph.width; ++x) {
            uint8_t byte = glyph.rawRows[static_cast<size_t>(row) * stride + (bpp == 1 ? x / 8 : x)];
            // Gray levels keep their top bits without rounding: 180 becomes 11 at 4 bpp and 2 at 2
            // bpp.
            glyph.pixels.push_back(bpp == 1 ? (byte >> (7 - x % 8)) & 1 : byte >> (8 - bpp));
        }
    }
    return true;
}

bool ReferenceFace::loadColour(uint32_t code, ReferenceGlyph& glyph) {
    if (!handles->face || FT_Load_Char(handles->face, code, FT_LOAD_RENDER | FT_LOAD_COLOR) != 0) return false;
    FT_GlyphSlot slot = handles->face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
    copyRows(slot, glyph);
    // Colour is compared through rawRows, four bytes a pixel, so values from an earlier load must
    // not linger here.
    glyph.pixels.clear();
    return true;
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Two digits, a space and the terminating zero.
    char piece[4];
    for (uint8_t byte : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", byte);
        text += piece;
    }
    if (!text.empty()) text.pop_back();
    return text;
}
