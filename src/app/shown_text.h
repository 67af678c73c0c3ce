#pragma once
#include <string>

namespace glyphsmith {

// Text from outside (a file name) made fit for one console line: control
// bytes are shown as C escapes (\n, \t, \r, \e, or \xHH).
std::string shownText(const std::string& text);

}  // namespace glyphsmith
