#pragma once
#include <cstdint>

// Whether a font draws `code` without a single pixel by design: spaces,
// zero-width and other invisible formatting characters, C1 controls.
bool isBlankByNature(uint16_t code);
