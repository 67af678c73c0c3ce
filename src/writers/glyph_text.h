#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/glyph.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// Appends a stored bitmap as the C forms' glyph_bitmap[] initialiser holds
// it: `length` bytes of `stored` for a glyph of box `image`, stored the way
// `layout` says (padded rows one line each, rows as rendered with their
// preview, compressed bytes 16 a line).
void appendStoredGlyphText(std::string& text, const BitmapLayout& layout, const GlyphImage& image,
                           const uint8_t* stored, int32_t length);

// Sets stored.text to that text of a finished glyph whose storage's
// preparation ran (on a worker, beside its rendering): empty for a glyph the
// array holds nothing of, a failed letter or a colour image.
void makeGlyphText(const BitmapLayout& layout, const Glyph& glyph, StoredBitmap& stored);

// The texts workers made of consecutive glyphs of a model, from glyph `from`
// on, kept until a form writes them; a glyph without one (rendered on the
// writer's thread, or the run has no workers) has its text made as it is
// written. The texts are taken over, not copied, and their room goes back
// to the glyphs that come.
struct GlyphTexts {
    // Takes `made` as the text of glyph `glyph`, after every glyph kept, and leaves it empty.
    void keep(size_t glyph, std::string& made);
    // Drops every text kept: the glyphs before `glyph` are written.
    void writtenUpTo(size_t glyph);
    // The text kept of glyph `glyph`, empty when none was made.
    std::string_view of(size_t glyph) const;

  private:
    size_t from = 0;
    size_t used = 0;                 // texts[i] is glyph from + i's for i below this
    std::vector<std::string> texts;  // the rest is room for later ones
};

}  // namespace glyphsmith
