#pragma once
#include <cstdint>

namespace glyphsmith {

// Writes `code` as UTF-8 followed by a zero byte into `label`: code 0 is a lone
// zero byte, 1..0x7F one byte, 0x80..0x7FF two bytes, 0x800..0xFFFF three bytes.
void writeGlyphLabel(uint32_t code, char (&label)[5]);

}  // namespace glyphsmith
