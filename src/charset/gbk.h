#pragma once
#include <string>
#include <string_view>

#include "base/failure.h"

namespace glyphsmith {

// A text as GBK (code page 936) bytes, or why it has none.
struct GbkText {
    std::string bytes;
    Failure failure;  // empty when every character converted
};

// Converts UTF-8 text to GBK; the failure names the first character that has
// no GBK form or the byte where the UTF-8 breaks off.
GbkText utf8ToGbk(std::string_view utf8);

}  // namespace glyphsmith
