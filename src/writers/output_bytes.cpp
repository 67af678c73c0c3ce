/*
 * Hands a byte array to a C stream in steps of 64 KiB, the last one shorter when needed.
 */
#include "writers/output_bytes.h"

#include <algorithm>

namespace glyphsmith {

void writeBytes(std::FILE* file, const uint8_t* bytes, size_t size) {
    constexpr size_t kBlockBytes = size_t{1} << 16;
    for (size_t done = 0; done < size; done += kBlockBytes)
        std::fwrite(bytes + done, 1, std::min(kBlockBytes, size - done), file);
}

}  // namespace glyphsmith
