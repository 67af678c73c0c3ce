#pragma once
#include <string>

namespace glyphsmith {

// Text from outside (font names, output names) made safe for generated C.

// A C identifier: every byte outside [A-Za-z0-9_] becomes '_', a leading
// digit gets a '_' in front, an empty name becomes "_", and a C keyword or a
// name the generated file declares itself (glyph_dsc, cmaps, ...) gets a '_'
// after it.
std::string cIdentifierFor(const std::string& name);

// Text for a // comment: every control byte (0x00-0x1F, 0x7F) becomes '?',
// so the comment cannot end early or spill onto the next line.
std::string commentSafe(const std::string& text);

}  // namespace glyphsmith
