#pragma once
#include <cstdint>

namespace glyphsmith {

// Whether a font draws `code` without a single pixel by design: spaces,
// zero-width and other invisible formatting characters, C1 controls.
bool isBlankByNature(uint32_t code);

}  // namespace glyphsmith
