#pragma once
#include <string>
#include <string_view>

namespace glyphsmith {

// Converts UTF-8 text to GBK (code page 936) bytes. Throws std::runtime_error
// when a character has no GBK form.
std::string utf8ToGbk(std::string_view utf8);

}  // namespace glyphsmith
