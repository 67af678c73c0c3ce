#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/glyph_image.h"

namespace glyphsmith {

enum class RendererState { Opened = 1, OpenFailed = 2, GlyphFailed = 3 };

struct FreeTypeHandles;  // the font engine's objects; only render/ knows them

// Owns the font engine and face 0 of one font and rasterises one letter at a
// time at `size` pixels and `bpp` bits per pixel. The font's bytes are read
// into memory once and FreeType reads only them, so a font file changed or
// cut short by someone else during the run cannot harm it.
struct FontRenderer {
    explicit FontRenderer(const std::string& fontPath);
    // Opens a font held in memory; `fontName` names it in the generated files.
    FontRenderer(std::vector<uint8_t> fontBytes, const std::string& fontName);
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // Applies `size` to the face. False, with a one-line reason naming the sizes
    // the font has, when the font has no outlines and no strike of that size.
    bool applySize(std::string& error);

    // Renders `code` into `image` and `bitmap` (rowBytes x rows bytes; the
    // vector's storage is reused). On failure both are left as they were.
    bool renderGlyph(uint16_t code, GlyphImage& image, std::vector<uint8_t>& bitmap);

    // Whether the font maps `code` to a glyph of its own (not the missing-glyph shape).
    bool hasGlyph(uint16_t code) const;

    // Offsets of the glyph most recently loaded, in whole pixels truncated toward zero.
    int32_t ofsX() const;
    int32_t ofsY() const;

    std::string fontName;
    std::string openFailure;  // why the font did not open, one line
    uint32_t size = 24;
    int32_t bpp = 4;
    RendererState state = RendererState::OpenFailed;
    std::unique_ptr<FreeTypeHandles> ft;

  private:
    void openFace(const std::string& shownName);
};

}  // namespace glyphsmith
