#pragma once
#include <cstdio>
#include <string>

#include "writers/picture.h"

namespace glyphsmith {

// Writes `picture` as a PNG (8-bit RGB, or grey when `grey`, whose every
// pixel then takes its red channel) into `file`, which stays open. Returns
// why it failed, or an empty text.
std::string writePng(std::FILE* file, const Picture& picture, bool grey);

}  // namespace glyphsmith
