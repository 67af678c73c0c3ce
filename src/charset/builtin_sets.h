#pragma once
#include <string_view>

namespace glyphsmith {

// Built-in character texts, UTF-8, compiled into the binary.
extern const std::string_view AsciiSetText;   // the 95 printable ASCII characters
extern const std::string_view CommonHanText;  // the 6,763 Han characters of GB 2312
extern const std::string_view AllHanText;     // every Han ideograph of the BMP, 28,057

}  // namespace glyphsmith
