#pragma once
#include <string>

namespace glyphsmith {

// Text from outside (a file name) made fit for one console line: control
// bytes are shown as C escapes (\n, \t, \r, \e, or \xHH), and the rest in
// the console's encoding (platform::forConsole).
std::string shownText(const std::string& text);

}  // namespace glyphsmith
