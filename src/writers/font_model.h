#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/glyph.h"
#include "writers/font_facts.h"
#include "writers/glyph_text.h"
#include "writers/kern_table.h"
#include "writers/letter_walk.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// One glyph of the font: what every form describes of it, and where its
// stored bitmap lies.
struct ModelGlyph {
    GlyphImage image;      // code, label, depth, and box and offsets as stored (trimmed or as rendered)
    int32_t advance = 0;   // whole pixels
    bool rendered = false; // false: the font failed on the letter, an empty glyph
    bool mapped = false;   // some font has a glyph of its own for the code
    int64_t start = 0;     // where its stored bitmap begins in FontModel::bitmaps
    int32_t length = 0;    // the stored bitmap's bytes: none for a box without pixels or a colour image
    int64_t colourStart = 0;   // a colour image: where its pixels begin in FontModel::colourPixels
    int32_t colourLength = 0;  // and their bytes

    // The box holds pixels (a space's or a failed letter's does not).
    bool inked() const { return rendered && image.boxWidth * image.rows != 0; }
    // Stored as rendered: compression left it alone (or none was asked for).
    bool raw() const { return length == glyphBitmapLength(image); }
    // A colour image, its pixels in the font's colour format.
    bool colour() const { return rendered && isColourGlyph(image); }
};

// What a font is, whatever its form: the whole-font facts, the code map, the
// glyph descriptors, the stored bitmaps and the kerning, built once from the
// glyphs. A form's serialiser decides only how it stores them.
struct FontModel {
    FontFacts facts;                // as the run asked; facts.lineBox where the walk started
    BitmapLayout layout;            // how the bitmaps are stored
    std::vector<uint32_t> letters;  // the code map: every letter, sorted; glyphs[i] is letters[i]'s
    std::vector<ModelGlyph> glyphs;
    std::vector<uint8_t> bitmaps;   // every stored bitmap at its start, zero bytes before each for bitmapAlign
    GlyphTexts texts;               // the bitmap-array texts the workers made of glyphs not yet written
    int32_t largestStored = 0;      // the largest stored bitmap
    int32_t largestUnpacked = 0;    // the largest box's bitmap at the font's depth, as LVGL 8 draws it
    std::vector<uint8_t> colourPixels;  // every colour image's pixels in facts.colourFormat, each at a multiple of kColourImageAlign
    int32_t colourGlyphs = 0;       // glyphs stored as colour images
    int64_t colourBytes = 0;        // their pixels, the padding between them left out
    KernTable kerning;              // facts.kerning in the smaller of LVGL's tables; empty: none
    WalkReport walk;                // what the walk saw: its line box is the font's, storedBytes the bitmaps' size

    const LineBox& lineBox() const { return walk.lineBox; }
};

// A form's check of a glyph about to enter the model, with its box and
// offsets as stored and its advance, its stored bitmap starting at `start`:
// empty when every field fits the form, else the one-line reason, which stops
// the walk there.
using GlyphFit = std::function<Failure(const GlyphImage& image, int32_t advance, int64_t start)>;

// Shown the model as it grows during the walk, every few glyphs, so a form
// can write out what no later glyph changes while the others are rendered
// (and drop the model's texts it wrote).
using ModelGrowth = std::function<void(FontModel& model)>;

// Builds the model of `letters` (sorted) from the glyph stream in one walk.
// When the stream or `fits` fails, walk.failure says why and the model holds
// the glyphs before.
FontModel buildFontModel(const FontFacts& facts, const BitmapLayout& layout, const std::vector<uint32_t>& letters,
                         const GlyphStream& glyphs, const WalkProgress& progress, const GlyphFit& fits,
                         const ModelGrowth& grown = ModelGrowth());

}  // namespace glyphsmith
