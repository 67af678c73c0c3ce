#pragma once
#include <cstdint>
#include <vector>
#include <functional>

#include "writers/font_facts.h"
#include "writers/font_form.h"
#include "writers/font_model.h"
#include "writers/letter_walk.h"

namespace glyphsmith {

// The form -c, -b --level 0 or 1, or --binfont asks for.
const FontForm& fontFormFor(OutputForm form, BinLevel level);

// Writes the font of `letters` (at least one, sorted) in `form`: refuses
// what the form cannot hold before the walk, builds the font's model from
// the glyph stream, then has the form's serialiser store it in `files`.
// The report says what the walk saw, and why nothing was written when a
// value does not fit the form or the stream failed.
// A reader of the finished model besides the serialiser (the pictures of
// the font): `read`, when given, runs once the walk is done, while the
// serialiser stores the model on a thread of its own when `alongside`, else
// after it; its failure is the run's. `serialised`, when given, is called on the
// serialiser's thread once it stored the model, while `read` may still run.
struct ModelReader {
    std::function<Failure(const FontModel& model)> read;
    bool alongside = false;
    std::function<void()> serialised;
};
WalkReport writeFont(const FontForm& form, const FontFiles& files, const FontFacts& facts,
                     const std::vector<uint32_t>& letters, const GlyphStream& glyphs, const WalkProgress& progress,
                     const ModelReader& reader = {});

}  // namespace glyphsmith
