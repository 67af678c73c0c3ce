#pragma once
#include <cstdint>
#include <optional>

struct FT_FaceRec_;

namespace glyphsmith {

// The font's marks at a size, in whole pixels: the tops of its capitals and
// of its small letters above the baseline (0 when it has neither the table
// entry nor the letter), and its underline, whose top sits
// `underlinePosition` above the baseline (negative: below it).
struct FontMarks {
    int32_t capHeight = 0;
    int32_t xHeight = 0;
    int32_t underlinePosition = 0;
    int32_t underlineThickness = 1;
};

// What a scalable font's tables say about its heights and its underline, in
// whole pixels at the size its face is set to (rounded to the nearest pixel).
struct TableMarks {
    std::optional<int32_t> capHeight;  // OS/2 sCapHeight (version 2 and later, when not 0)
    std::optional<int32_t> xHeight;    // OS/2 sxHeight (likewise)
    std::optional<int32_t> underlinePosition;   // post underlinePosition: the line's top, negative below the baseline
    std::optional<int32_t> underlineThickness;  // post underlineThickness, at least 1
};

// The marks the OS/2 and post tables give, none for a face without them (a
// bitmap font, or a table of an older version).
TableMarks tableMarks(FT_FaceRec_* face);

}  // namespace glyphsmith
