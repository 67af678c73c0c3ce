/*
 * Reads a font's glyphs and kerning back from their stored form, so that pictures can be drawn
 * from it. readPreviewFont copies the metrics, unpacks the bitmaps asked for through
 * readGlyphBitmap, and turns each kerning pair into whole pixels through storedKerning. Afterwards
 * find, advance and coverageAt answer from the result; the first two search by halves and need
 * glyphs sorted by code and kerning by left, then right letter.
 */
#include "writers/preview_font.h"

#include <algorithm>

#include "writers/kern_table.h"
#include "writers/packed_bits.h"
#include "writers/stored_bitmap_reader.h"

namespace glyphsmith {

namespace {

std::string hexCode(uint32_t code) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(code >> shift) & 0xF];
    return text;
}

}  // namespace

const PreviewGlyph* PreviewFont::find(uint32_t code) const {
    auto found = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                  [](const PreviewGlyph& g, uint32_t c) { return g.code < c; });
    return found != glyphs.end() && found->code == code ? &*found : nullptr;
}

// A next of 0 stands for no following letter. Without a pair the plain advance is returned; with
// one the sum stops at 0, so 3 with a kerning of -5 gives 0.
int32_t PreviewFont::advance(const PreviewGlyph& glyph, uint32_t next) const {
    if (next == 0 || kerning.empty()) return glyph.advance;
    auto found = std::lower_bound(kerning.begin(), kerning.end(), KernPair{glyph.code, static_cast<uint32_t>(next), 0},
                                  [](const KernPair& a, const KernPair& b) {
                                      return a.left != b.left ? a.left < b.left : a.right < b.right;
                                  });
    if (next > 0xFFFF || found == kerning.end() || found->left != glyph.code || found->right != next) return glyph.advance;
    return std::max(0, glyph.advance + found->pixels);
}

int32_t storedKerning(const KernTable& table, OutputForm form, uint32_t left, uint32_t right) {
    // Ids are places plus one, which leaves 0 for a letter the table lacks.
    auto idOf = [&table](uint32_t code) -> size_t {
        auto found = std::lower_bound(table.letters.begin(), table.letters.end(), code);
        return found != table.letters.end() && *found == code ? size_t(found - table.letters.begin()) + 1 : 0;
    };
    size_t l = idOf(left), r = idOf(right);
    if (l == 0 || r == 0) return 0;
    int32_t value = 0;
    if (table.classes) {
        int32_t lc = table.leftClass[l], rc = table.rightClass[r];
        if (lc == 0 || rc == 0) return 0;
        // The values hold one row for each left class from 1 on: left class 2 and right class 3 of
        // 5 read values[1 * 5 + 2].
        value = table.values[size_t((lc - 1) * table.rightClasses + rc - 1)];
    } else {
        // Ids lie flat as left, right, left, right, with one value a pair, so the ids at 6 and 7
        // belong to values[3].
        for (size_t i = 0; i + 1 < table.pairIds.size(); i += 2)
            if (table.pairIds[i] == l && table.pairIds[i + 1] == r) value = table.values[i / 2];
    }
    // LVGL's own lookup adds sixteenths of a pixel to the advance and rounds the sum; the advance
    // is whole pixels, so the rounding acts on the kerning alone. The generated one divides.
    if (form == OutputForm::LvglBinary) return (((value * table.scale) >> 4) + 8) >> 4;
    // With value 40 and scale 12 the product is 480: the binary form gives 30 sixteenths, then 38
    // >> 4 = 2 pixels, this one 480 / 256 = 1. The division drops the fraction towards zero, for
    // negative kerning too.
    return value * table.scale / 256;
}

Failure readGlyphBitmap(const FontModel& model, size_t index, std::vector<uint8_t>& bytes) {
    const ModelGlyph& stored = model.glyphs[index];
    bytes.clear();
    if (stored.colour()) {
        readColourPixels(model.colourPixels.data() + stored.colourStart, stored.image.width, stored.image.rows,
                         model.facts.colourFormat, bytes);
    } else if (stored.inked()) {
        if (Failure why = readStoredBitmap(model.layout, stored.image, model.bitmaps.data() + stored.start, stored.length, bytes))
            return "reading back U+" + hexCode(stored.image.code) + " for the pictures: " + why.why;
    }
    return {};
}

Failure readPreviewFont(const FontModel& model, const std::function<bool(uint32_t code)>& shown, PreviewFont& font) {
    font.bpp = model.facts.bpp;
    font.lineHeight = model.lineBox().lineHeight();
    font.baseLine = model.lineBox().baseLine();
    font.glyphs.clear();
    font.glyphs.reserve(model.glyphs.size());
    for (size_t i = 0; i < model.glyphs.size(); ++i) {
        const ModelGlyph& stored = model.glyphs[i];
        PreviewGlyph g;
        g.code = stored.image.code;
        g.advance = stored.advance;
        g.boxWidth = stored.image.boxWidth;
        g.rows = stored.image.rows;
        g.ofsX = stored.image.ofsX;
        g.ofsY = stored.image.ofsY;
        g.mapped = stored.mapped;
        g.colour = stored.colour();
        if (shown(g.code))
            if (Failure why = readGlyphBitmap(model, i, g.bytes)) return why;
        font.glyphs.push_back(std::move(g));
    }
    // font.form is read below but not set here, so the caller has to fill it in before the call.
    // Pairs that come to 0 pixels are left out, as they would not change an advance.
    font.kerning.clear();
    for (const KernPair& pair : model.facts.kerning)
        if (int32_t pixels = storedKerning(model.kerning, font.form, pair.left, pair.right); pixels != 0)
            font.kerning.push_back({pair.left, pair.right, pixels});
    return {};
}

uint8_t coverageAt(const PreviewGlyph& glyph, int32_t bpp, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= glyph.boxWidth || y >= glyph.rows || glyph.bytes.empty()) return 0;
    // One bit stream: as rendered its rows are whole bytes at 2, 4 and 8 bpp, trimmed not always.
    uint32_t value = pixelAt(glyph.bytes.data(), size_t(y) * size_t(glyph.boxWidth) + size_t(x), bpp);
    // Scaled so that full ink is 255 at each depth: 3 * 85 and 15 * 17; at 4 bpp a 9 becomes 153.
    if (bpp == 1) return value != 0 ? 255 : 0;
    if (bpp == 2) return static_cast<uint8_t>(value * 85);
    if (bpp == 4) return static_cast<uint8_t>(value * 17);
    return static_cast<uint8_t>(value);
}

}  // namespace glyphsmith
