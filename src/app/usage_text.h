#pragma once
#include <string>

namespace glyphsmith {

// The help text in the console's encoding: UTF-8 under a UTF-8 LC_CTYPE, GBK
// bytes otherwise (the C/POSIX locale and GBK/GB18030 locales).
const std::string& usageTextUtf8();
const std::string& usageTextGbk();
const std::string& usageTextForConsole();

// The help text in English (ASCII, so the same bytes on every console), for --help.
const std::string& usageTextEnglish();

// Whether the console shows UTF-8: LC_ALL / LC_CTYPE / LANG (first one set
// wins) names a UTF-8 locale; on Windows, the console's output code page is 65001.
bool consoleIsUtf8();

}  // namespace glyphsmith
