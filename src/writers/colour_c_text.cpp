/*
 * Turns a model's colour glyphs into C text: one array of pixels, then image descriptors for both
 * LVGL majors, the letter list and the lookups. putColourPixels and putColourGlyphs walk the same
 * model.glyphs and use the same colourStart and colourLength, so a descriptor's index meets the
 * bytes printed for it. The two functions that return lookup names test the same colourGlyphs
 * count, so a font without colour glyphs keeps its own lookups.
 */
#include "writers/colour_c_text.h"

#include "writers/colour_text_blocks.h"
#include "writers/text_template.h"

namespace glyphsmith {

namespace {

const char* formatName(ColourFormat format) {
    return format == ColourFormat::Argb8888 ? "ARGB8888" : "RGB565 and an alpha plane (RGB565A8)";
}

}  // namespace

void putColourPixels(CText& out, const FontModel& model) {
    if (model.colourGlyphs == 0) return;
    out.fill(colourTextBlocks().PixelsOpen, {{"align", kColourImageAlign}});
    // Offset just past the last byte written, counted from the array's start; glyphs must come in
    // rising colourStart order for it to hold.
    int64_t end = 0;
    for (const ModelGlyph& glyph : model.glyphs) {
        if (!glyph.colour()) continue;
        // Zero bytes fill the gap up to the next start, or every later index would be off. A 3 x 3
        // RGB565A8 image at 0 takes 27 bytes, so a next one starting at 28 needs one zero.
        if (glyph.colourStart > end) {
            std::string padding;
            for (int64_t i = end; i < glyph.colourStart; ++i) padding += "0x00, ";
            out.put(padding + "\n");
        }
        out.packedBytes(model.colourPixels.data() + glyph.colourStart, glyph.colourLength, glyph.image);
        end = glyph.colourStart + glyph.colourLength;
    }
    out.put("};\n\n");
}

void putColourGlyphs(CText& out, const FontModel& model, const std::string& glyphDsc) {
    if (model.colourGlyphs == 0) return;
    const ColourTextBlocks& blocks = colourTextBlocks();
    const bool argb = model.facts.colourFormat == ColourFormat::Argb8888;
    std::string lvgl9, lvgl8, letters;
    for (const ModelGlyph& glyph : model.glyphs) {
        if (!glyph.colour()) continue;
        const GlyphImage& image = glyph.image;
        // The stride counts only the colour plane for RGB565A8: 10 pixels give 20 bytes, or 40 as
        // ARGB8888. The alpha plane's bytes show up in data_size alone.
        lvgl9 += fillText(blocks.Lvgl9Image, {{"lvgl9_format", argb ? "LV_COLOR_FORMAT_ARGB8888" : "LV_COLOR_FORMAT_RGB565A8"},
                                              {"width", image.width},
                                              {"height", image.rows},
                                              {"stride", image.width * (argb ? 4 : 2)},
                                              {"data_size", glyph.colourLength},
                                              {"index", glyph.colourStart},
                                              {"code", hex4(image.code)}});
        lvgl8 += fillText(blocks.Lvgl8Image, {{"lvgl8_format", argb ? "LV_IMG_CF_TRUE_COLOR_ALPHA" : "LV_IMG_CF_RGB565A8"},
                                              {"width", image.width},
                                              {"height", image.rows},
                                              {"data_size", glyph.colourLength},
                                              {"index", glyph.colourStart},
                                              {"code", hex4(image.code)}});
        // Letters are appended in the same pass as both descriptor lists, so position n means the
        // same glyph in all three.
        letters += (letters.empty() ? "0x" : ", 0x") + hex4(image.code);
    }
    out.fill(blocks.ImagesBlock, {{"count", model.colourGlyphs},
                                  {"format", formatName(model.facts.colourFormat)},
                                  {"bytes", model.colourBytes},
                                  {"lvgl9_images", lvgl9},
                                  {"lvgl8_depth_check", argb ? blocks.Argb8888DepthCheck : blocks.Rgb565A8DepthCheck},
                                  {"lvgl8_images", lvgl8},
                                  {"letters", letters}});
    out.fill(blocks.LookupBlock, {{"count", model.colourGlyphs}, {"glyph_dsc", glyphDsc}});
}

std::string glyphBitmapLookup(const FontModel& model) {
    return model.colourGlyphs > 0 ? "__user_font_get_colour_bitmap" : "__user_font_get_bitmap";
}

std::string glyphDscLookup(const FontModel& model, const std::string& ownLookup) {
    return model.colourGlyphs > 0 ? "__user_font_get_colour_glyph_dsc" : ownLookup;
}

}  // namespace glyphsmith
