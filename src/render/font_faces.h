#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
    std::string failure;  // why the file did not open, one line; empty when it did
};

FaceList listFaces(const std::string& fontPath);

}  // namespace glyphsmith
