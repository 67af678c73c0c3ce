#pragma once
#include <string>

namespace glyphsmith {

// Texts written from the option table for files outside the program, so a
// new row reaches them by `scripts/refresh-golden.sh` alone; tests compare
// the committed files with them.

// cmake/GlyphsmithAddFontOptions.cmake: the glyphsmith_add_font keywords that
// pass one option as written, their kinds, the values a choice takes and the
// letter sources.
std::string addFontOptionsText();

// The README's "options at a glance" rows, one line each, in the table's order.
std::string readmeGlanceText();

}  // namespace glyphsmith
