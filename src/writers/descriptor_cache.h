#pragma once
#include <cstdint>

namespace glyphsmith {

// Entries of the level-0 descriptor cache in the generated code: the default,
// and the most the command line accepts (12 bytes of device RAM each).
constexpr int32_t kDefaultCacheEntries = 128;
constexpr int32_t kLargestCacheEntries = 4096;

}  // namespace glyphsmith
