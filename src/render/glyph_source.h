#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/font_renderer.h"
#include "render/glyph.h"

namespace glyphsmith {

// The fonts of a run, the main one first and then the fallbacks, each opened
// once at the same size and depth. Hands out finished glyphs: a letter comes
// from the first font that has a glyph for it, or from the main font's
// missing-glyph shape when none has.
struct GlyphSource {
    std::vector<std::unique_ptr<FontRenderer>> fonts;
    Advance advance = Advance::BearingPlusWidth;

    // Fills `glyph` for `code`; an empty glyph with rendered false when the font failed on it.
    void render(uint32_t code, Glyph& glyph);

  private:
    std::vector<uint8_t> rows;  // the renderer's rows before the one-bit repack
};

}  // namespace glyphsmith
