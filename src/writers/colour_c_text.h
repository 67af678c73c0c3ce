#pragma once
#include <string>

#include "writers/c_text.h"
#include "writers/font_model.h"

namespace glyphsmith {

// The C array's colour glyphs: their image descriptors for both LVGL majors
// (their pixels lie in glyph_bitmap[]), the sorted list of their letters and
// the lookups that hand LVGL a colour letter's image; `glyphDsc` names the
// font's own glyph lookup, which they call first. Nothing when the model has
// no colour glyph.
void putColourGlyphs(CText& out, const FontModel& model, const std::string& glyphDsc);

// The colour images' pixels, an array of their own after glyph_bitmap[];
// nothing when the model has no colour glyph.
void putColourPixels(CText& out, const FontModel& model);

// The lookups the font object names: the colour ones when the font has colour glyphs.
std::string glyphBitmapLookup(const FontModel& model);
std::string glyphDscLookup(const FontModel& model, const std::string& ownLookup);

}  // namespace glyphsmith
