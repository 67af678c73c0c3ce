#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"

namespace glyphsmith {

// How far the letter `right` moves towards `left` when it follows it, in
// whole pixels (negative: closer), from the font's kerning.
struct KernPair {
    uint32_t left = 0;
    uint32_t right = 0;
    int32_t pixels = 0;
};

inline bool operator==(const KernPair& a, const KernPair& b) {
    return a.left == b.left && a.right == b.right && a.pixels == b.pixels;
}

// A font's kerning pairs, or, when the kerning could not be had at all, why:
// left out (HarfBuzz is not installed; the run goes on without kerning) or
// failed (HarfBuzz is there but could not be used; the run fails).
struct Kerning {
    std::vector<KernPair> pairs;
    Failure leftOut;  // why the kerning was left out (HarfBuzz is not installed); empty when it was not
    Failure failure;  // why it could not be read from a HarfBuzz that is there (the run fails); empty when it was
};

}  // namespace glyphsmith
