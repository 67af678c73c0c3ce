#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphsmith {

// Whether the letters (sorted) reach above U+FFFF. The generated code keeps
// its codes in 16 bits, as it always has, unless one does; then its code
// lists, searches, headers and cache entries hold 32 bits.
inline bool needsWideCodes(const std::vector<uint32_t>& letters) { return !letters.empty() && letters.back() > 0xFFFF; }

// A fixed C text with every 16-bit code of it widened to 32 bits. LVGL's
// cmap keeps 16-bit lists, so the lookups search unicode_list[] itself and
// bound the codes by its last entry; every other text passes unchanged.
std::string widenedCodeText(std::string_view text);

}  // namespace glyphsmith
