#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "render/font_renderer.h"

namespace glyphsmith {

// Writes the self-contained C-array font. False, with nothing written, when
// the character text and the chosen sets give no letter. Throws when a value
// does not fit its field in the format.
bool writeArrayFont(std::string characterText, std::FILE* cFile, FontRenderer& renderer,
                    const std::string& outFileName, uint16_t buildFlags);

}  // namespace glyphsmith
