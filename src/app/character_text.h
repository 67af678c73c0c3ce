#pragma once
#include <string>

// The whole content of the character text file, or an empty text for an
// empty name. Throws when the file cannot be read or is 2 GiB or larger.
std::string readCharacterText(const std::string& path);
