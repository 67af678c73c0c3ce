/*
 * Writes the closing part of a generated C font: the lookups that wrap the plain glyph lookup,
 * comment lines for fallback fonts that gave letters, and the font object itself. Each wrapper
 * calls the one before it by name, so the text goes out in that order and the object, which names
 * the outermost, comes last.
 */
#include "writers/font_object.h"

#include <algorithm>

#include "writers/aligned_text_blocks.h"
#include "writers/c_names.h"
#include "writers/c_text_blocks.h"
#include "writers/colour_c_text.h"
#include "writers/kern_c_text.h"
#include "writers/text_template.h"

namespace glyphsmith {

namespace {

// lv_font_t keeps the underline in int8_t fields.
int32_t objectByte(int32_t pixels) { return std::clamp(pixels, -128, 127); }

}  // namespace

void putFontObject(CText& out, const std::string& block, const FontModel& model, int level) {
    const FontFacts& facts = model.facts;
    const WalkReport& walk = model.walk;
    const KernTable& kerning = model.kerning;
    const LineBox& lineBox = model.lineBox();
    if (!kerning.empty()) putKernLookup(out, kerning);
    // The lookup that the colour glyphs' wrapper calls: with kerning pairs it is the kerned one,
    // which therefore has to be written before it.
    const std::string ownLookup = kerning.empty() ? "__user_font_get_glyph_dsc" : "__user_font_get_glyph_dsc_kerned";
    putColourGlyphs(out, model, ownLookup);
    // Starts at 1 because the main font is named through the font_name field below. Both sizes are
    // tested, as the two lists may differ in length.
    for (size_t i = 1; i < facts.fontNames.size() && i < walk.lettersOfFont.size(); ++i)
        if (walk.lettersOfFont[i] > 0)
            out.fill(cTextBlocks().FallbackFontLine, {{"font_name", commentSafe(facts.fontNames[i])}});
    const CTextBlocks& blocks = cTextBlocks();
    const FontMarks& marks = facts.marks;
    std::string fallbackField;
    if (!facts.lvFallback.empty()) {
        out.fill(blocks.LvFallbackDeclaration, {{"object", facts.lvFallback}});
        fallbackField = fillText(blocks.LvFallbackField, {{"object", facts.lvFallback}});
    }
    // The underline values are clamped to a signed byte, so a position of -140 is written as -128;
    // the cap and x heights go in unchanged.
    std::vector<TextField> fields = {
        {"font_name", facts.fontNames.empty() ? std::string() : commentSafe(facts.fontNames.front())},
        {"size", facts.size},
        {"object_name", facts.objectName},
        {"get_glyph_dsc", glyphDscLookup(model, ownLookup)},
        {"line_height", static_cast<int>(lineBox.lineHeight())},
        {"base_line", static_cast<int>(lineBox.baseLine())},
        {"marks_fields", fillText(blocks.FontMarksFields, {{"underline_position", objectByte(marks.underlinePosition)},
                                                           {"underline_thickness", objectByte(marks.underlineThickness)},
                                                           {"cap_height", marks.capHeight},
                                                           {"x_height", marks.xHeight}})},
        {"fallback_field", fallbackField},
    };
    // Level 0 is a real level, so only a negative value means a font without one, which takes the
    // bitmap fields instead.
    if (level >= 0) fields.push_back({"level", level});
    else {
        fields.push_back({"static_bitmap_field", alignedGlyphs(facts) ? alignedTextBlocks().StaticBitmapField : std::string()});
        fields.push_back({"get_glyph_bitmap", glyphBitmapLookup(model)});
    }
    out.fill(block, fields);
}

}  // namespace glyphsmith
