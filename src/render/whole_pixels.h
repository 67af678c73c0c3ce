#pragma once
#include <cstdint>

namespace glyphsmith {

// A 26.6 fixed-point length in whole pixels, truncated toward zero (-1.5 gives -1).
inline int32_t wholePixels(int64_t fixed26_6) {
    return static_cast<int32_t>(fixed26_6 / 64);
}

}  // namespace glyphsmith
