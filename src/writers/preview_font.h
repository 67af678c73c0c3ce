#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/glyph.h"
#include "render/kern_pair.h"
#include "base/failure.h"
#include "writers/font_facts.h"
#include "writers/font_model.h"
#include "writers/kern_table.h"
#include "writers/line_box.h"

namespace glyphsmith {

// One letter as the font stores it: what LVGL's glyph lookup answers
// (advance, box, offsets) and the stored bitmap.
struct PreviewGlyph {
    uint32_t code = 0;
    int32_t advance = 0;    // adv_w in whole pixels, before kerning
    int32_t boxWidth = 0;   // box_w as stored (as rendered, 2 and 4 bpp rows raised to whole bytes)
    int32_t rows = 0;       // box_h
    int32_t ofsX = 0;
    int32_t ofsY = 0;
    bool mapped = true;     // false: no font had the letter, it holds the main font's missing-glyph shape
    std::vector<uint8_t> bytes;  // the stored bitmap read back: one bit stream of boxWidth x rows pixels; empty when not shown
    bool colour = false;         // a colour image: bytes are its pixels in straight BGRA, drawn in their own colours
};

// The font as the device reads it, for the pictures: its line box, its
// letters in code order and its kerning, in the units its form stores them.
struct PreviewFont {
    int32_t bpp = 4;
    int32_t lineHeight = 1;
    int32_t baseLine = 0;
    OutputForm form = OutputForm::Array;
    std::vector<PreviewGlyph> glyphs;  // sorted by code
    std::vector<KernPair> kerning;     // the pairs as the form's table moves the letters, in pixels

    const PreviewGlyph* find(uint32_t code) const;
    // adv_w as the form's lookup answers it for `code` followed by `next` (0: none).
    int32_t advance(const PreviewGlyph& glyph, uint32_t next) const;
};

// The font of `model` as its form stores it, for the pictures: every
// letter's descriptor, the stored bitmap of each letter `shown` accepts read
// back (decompressed, unpadded), and the kerning of each of the font's pairs
// as the form's table and lookup give it. A stored bitmap that does not read
// back is a failure.
Failure readPreviewFont(const FontModel& model, const std::function<bool(uint32_t code)>& shown, PreviewFont& font);

// The stored bitmap (or colour pixels) of the model's glyph `index` read
// back as PreviewGlyph::bytes holds it; empty for a glyph without pixels.
Failure readGlyphBitmap(const FontModel& model, size_t index, std::vector<uint8_t>& bytes);

// How far the form's lookup moves `right` after `left` by the stored table:
// whole pixels, as the generated lookup (-c, -b) or LVGL's own (--binfont) computes them.
int32_t storedKerning(const KernTable& table, OutputForm form, uint32_t left, uint32_t right);

// The coverage (0..255) of pixel (x, y) of the glyph's box, as LVGL turns
// the stored bpp value into an 8-bit opacity.
uint8_t coverageAt(const PreviewGlyph& glyph, int32_t bpp, int32_t x, int32_t y);

}  // namespace glyphsmith
