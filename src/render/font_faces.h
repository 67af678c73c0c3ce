#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"

namespace glyphsmith {

// One face of a font file, as its name table and glyph count describe it.
struct FaceSummary {
    int64_t index = 0;
    std::string family;
    std::string style;
    int64_t glyphs = 0;
};

// The faces of a font file: one for a plain font, each of a collection's (.ttc, .otc).
struct FaceList {
    std::vector<FaceSummary> faces;
    Failure failure;  // why the file did not open; empty when it did
};

FaceList listFaces(const std::string& fontPath);

}  // namespace glyphsmith
