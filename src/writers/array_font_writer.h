#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "writers/font_facts.h"
#include "writers/glyph_prepare.h"
#include "writers/letter_walk.h"

namespace glyphsmith {

// Writes the self-contained C-array font of `letters` (at least one) into
// `cFile`; the report says what the walk saw, and why the writer stopped when
// a value does not fit its field in the format or the stream failed.
WalkReport writeArrayFont(std::FILE* cFile, const FontFacts& facts, const std::vector<uint16_t>& letters,
                          const GlyphStream& glyphs, const WalkProgress& progress);

// The glyph's bitmap as the C text of the glyph_bitmap[] initialiser, into
// prepared.text (empty for a letter the font failed on); the writer's
// GlyphPrepare, which a parallel glyph stream runs on its workers.
void prepareArrayGlyph(const Glyph& glyph, Prepared& prepared);

// The same for --compress: the glyph compressed into prepared.packed, and the
// C text of what is stored (the raw bitmap, with its preview, when
// compression did not shrink it).
void prepareCompressedArrayGlyph(const Glyph& glyph, Prepared& prepared);

// The same for --stride: the rows padded to multiples of rowStride bytes into
// prepared.packed, their text one line a padded row.
void prepareAlignedArrayGlyph(const Glyph& glyph, Prepared& prepared, int32_t rowStride);

}  // namespace glyphsmith
