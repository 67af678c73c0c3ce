#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace glyphsmith {

// One item of a code-point list: a single code (first == last) or a range.
struct CodeRange {
    uint32_t first;
    uint32_t last;
};

// What a list such as "0x20-0x7E,0xB0,19968-40869" held: its ranges, or the
// first item that is not a code point (decimal or 0x hex, up to U+10FFFF) or
// an ascending range of two, as the failure's line (the command line's error
// message ends with it).
struct CodeRangeList {
    std::vector<CodeRange> ranges;
    Failure failure;
    bool ok() const { return !failure.failed(); }
};

CodeRangeList parseCodeRanges(std::string_view list);

}  // namespace glyphsmith
