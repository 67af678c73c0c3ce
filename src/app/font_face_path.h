#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace glyphsmith {

// A font named on the command line: a file, and a collection's face when the
// name ends in #N.
struct FontFacePath {
    std::string file;
    std::optional<uint64_t> face;
};

// FONT#N names face N of FONT: the part after the last '#' is a decimal
// number, and the name as given is no existing file (a file whose own name
// ends in #N is taken as it is).
FontFacePath splitFacePath(const std::string& given);

}  // namespace glyphsmith
