#pragma once
#include <cstdio>
#include <string>

namespace glyphsmith {

// Writes a form's glyph lookups for both LVGL majors: the LVGL 9 text in an
// LVGL_VERSION_MAJOR branch, the LVGL 8 text unchanged after its #else.
void writeVersionedLookup(std::FILE* cFile, const char* lvgl9Lookup, const std::string& lvgl8Lookup);

}  // namespace glyphsmith
