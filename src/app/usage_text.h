#pragma once
#include <string>

// The help text in the console's encoding: UTF-8 under a UTF-8 LC_CTYPE, GBK
// bytes otherwise (the C/POSIX locale and GBK/GB18030 locales).
const std::string& usageTextUtf8();
const std::string& usageTextGbk();
const std::string& usageTextForConsole();

// Whether LC_ALL / LC_CTYPE / LANG (first one set wins) names a UTF-8 locale.
bool consoleIsUtf8();
