#include "render/glyph_source.h"

#include <algorithm>

#include "render/emoji_presentation.h"
#include "render/glyph_label.h"
#include "render/mono_pack.h"

namespace glyphsmith {

namespace {

constexpr uint32_t kSpace = 0x20;

void makeEmpty(uint32_t code, int32_t bpp, Glyph& glyph) {
    glyph.image = GlyphImage{};
    glyph.image.code = code;
    glyph.image.bpp = bpp;
    writeGlyphLabel(code, glyph.image.label);
    glyph.bytes.clear();
    glyph.advance = 0;
    glyph.rendered = false;
}

// The space has no pixels. Under the box rule it advances by a quarter of the
// size plus its bearing, a box that wide standing in for its width; under the
// font's own metrics its box is empty and the font's advance counts.
void shapeSpace(Advance advance, uint32_t size, GlyphImage& image) {
    image.width = image.boxWidth = advance == Advance::FontAdvance ? 0 : static_cast<int32_t>(size / 4);
}

// The first font that has the letter; for a letter shown as emoji by
// default, the first colour font that has it, if any does.
int32_t chosenFont(const std::vector<std::unique_ptr<FontRenderer>>& fonts, uint32_t code) {
    if (hasEmojiPresentation(code))
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i]->colour() && fonts[i]->hasGlyph(code)) return static_cast<int32_t>(i);
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i]->hasGlyph(code)) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void GlyphSource::render(uint32_t code, Glyph& glyph) {
    int32_t font = chosenFont(fonts, code);
    glyph.mapped = font >= 0;
    glyph.font = std::max(font, 0);
    FontRenderer& renderer = *fonts[static_cast<size_t>(glyph.font)];
    // Whole rows are stored as the renderer writes them; one-bit rows are repacked first.
    bool repack = renderer.bpp() == 1 && !renderer.colour();
    if (!renderer.renderGlyph(code, glyph.image, repack ? rows : glyph.bytes)) {
        makeEmpty(code, renderer.bpp(), glyph);
        return;
    }
    const GlyphImage& image = glyph.image;
    if (repack) packMonoBits(rows, image, glyph.bytes);
    glyph.bytes.resize(static_cast<size_t>(glyphBitmapLength(image)));
    if (code == kSpace) shapeSpace(advance, renderer.size(), glyph.image);
    if (advance == Advance::FontAdvance) {
        glyph.advance = std::max(0, image.fontAdvance);
    } else {
        glyph.advance = std::max(0, image.ofsX + image.width);
    }
    glyph.rendered = true;
}

}  // namespace glyphsmith
