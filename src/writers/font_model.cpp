#include "writers/font_model.h"

#include <algorithm>

#include "render/pages_ahead.h"
#include "writers/padded_rows.h"

namespace glyphsmith {

namespace {

// The bitmaps reserved before the walk: one em square a letter at the run's
// depth, so that appending them seldom moves what is stored; at most this
// much, a larger font grows as it goes.
constexpr size_t kLargestBitmapReserve = size_t{64} << 20;
// Of the reserved bitmaps, at most this much is asked of the system ahead of
// the walk (the reserve is one em square a letter, often twice what is
// stored), and nothing for a reserve under the least: a thread costs more.
constexpr size_t kLargestPagesAhead = size_t{16} << 20;
constexpr size_t kLeastPagesAhead = size_t{1} << 20;
// The model is shown to `grown` after this many glyphs each time.
constexpr size_t kGlyphsBetweenGrowths = 64;

size_t bitmapBytesEstimate(const FontFacts& facts, size_t letters) {
    const size_t square = static_cast<size_t>(facts.size) * static_cast<size_t>(facts.size);
    return std::min(kLargestBitmapReserve, letters * (square * static_cast<size_t>(facts.bpp) / 8));
}

}  // namespace

FontModel buildFontModel(const FontFacts& facts, const BitmapLayout& layout, const std::vector<uint32_t>& letters,
                         const GlyphStream& glyphs, const WalkProgress& progress, const GlyphFit& fits,
                         const ModelGrowth& grown) {
    FontModel model;
    model.facts = facts;
    model.layout = layout;
    model.letters = letters;
    model.glyphs.reserve(letters.size());
    model.bitmaps.reserve(bitmapBytesEstimate(facts, letters.size()));
    const size_t ahead = model.bitmaps.capacity() < kLeastPagesAhead ? 0 : std::min(model.bitmaps.capacity(), kLargestPagesAhead);
    PagesAhead pagesAhead(model.bitmaps.data(), ahead);
    // The glyphs' descriptors, too, once they take a run's worth of pages.
    const size_t glyphBytes = model.glyphs.capacity() * sizeof(ModelGlyph);
    PagesAhead glyphPagesAhead(model.glyphs.data(), glyphBytes < kLeastPagesAhead ? 0 : std::min(glyphBytes, kLargestPagesAhead));
    std::vector<uint8_t> colourPixels;
    int64_t edgeBytes = 0;  // of the rendered bitmaps, what leaving out their empty edges saved
    auto record = [&](const Glyph& glyph, StoredBitmap& prepared) {
        const int64_t start = static_cast<int64_t>(model.bitmaps.size());
        const int64_t padding = paddingTo(start, layout.bitmapAlign);
        const GlyphImage& image = storedImageOf(layout, glyph, prepared);
        if (fits) {
            if (Failure misfit = fits(image, glyph.advance, start + padding)) return misfit;
        }
        ModelGlyph entry;
        if (glyph.rendered && isColourGlyph(glyph.image)) {
            // Its pixels lie apart, at their own boundary; it takes no byte of the bitmaps.
            storeColourPixels(glyph, facts.colourFormat, colourPixels);
            model.colourPixels.resize(model.colourPixels.size() +
                                      static_cast<size_t>(paddingTo(static_cast<int64_t>(model.colourPixels.size()), kColourImageAlign)));
            entry.colourStart = static_cast<int64_t>(model.colourPixels.size());
            entry.colourLength = static_cast<int32_t>(colourPixels.size());
            model.colourPixels.insert(model.colourPixels.end(), colourPixels.begin(), colourPixels.end());
            ++model.colourGlyphs;
            model.colourBytes += entry.colourLength;
        }
        model.bitmaps.resize(model.bitmaps.size() + static_cast<size_t>(padding), 0);
        const std::vector<uint8_t>& stored = storedBytesOf(layout, glyph, prepared);
        entry.image = image;
        entry.advance = glyph.advance;
        entry.rendered = glyph.rendered;
        entry.mapped = glyph.mapped;
        entry.start = start + padding;
        entry.length = entry.inked() && !entry.colour() ? static_cast<int32_t>(stored.size()) : 0;
        if (entry.length > 0) model.bitmaps.insert(model.bitmaps.end(), stored.begin(), stored.end());
        model.largestStored = std::max(model.largestStored, entry.length);
        if (entry.inked() && !entry.colour()) model.largestUnpacked = std::max(model.largestUnpacked, glyphBitmapLength(entry.image));
        if (&image != &glyph.image) edgeBytes += static_cast<int64_t>(glyph.bytes.size()) - glyphBitmapLength(image);
        model.glyphs.push_back(entry);
        model.texts.keep(model.glyphs.size() - 1, prepared.text);
        if (grown && model.glyphs.size() % kGlyphsBetweenGrowths == 0) grown(model);
        return Failure();
    };
    model.walk = walkGlyphs(letters, glyphs, progress, facts.lineBox, storagePrepareFor(layout), record);
    model.walk.storedBytes = static_cast<int64_t>(model.bitmaps.size());
    model.walk.keptBytes = model.walk.bitmapBytes - edgeBytes;
    model.walk.colourGlyphs = model.colourGlyphs;
    model.walk.colourBytes = model.colourBytes;
    if (!model.walk.failure) model.kerning = kernTableFor(facts.kerning);
    return model;
}

}  // namespace glyphsmith
