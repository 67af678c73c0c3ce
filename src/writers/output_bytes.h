#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace glyphsmith {

// Writes `size` bytes to `file` in blocks smaller than an output's buffer, as
// the text is: a write that fails then leaves its bytes in the buffer, so the
// output's close sees the failure again and names its cause.
void writeBytes(std::FILE* file, const uint8_t* bytes, size_t size);

}  // namespace glyphsmith
