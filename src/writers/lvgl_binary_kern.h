#pragma once
#include <cstdint>
#include <vector>

#include "render/kern_pair.h"

namespace glyphsmith {

// The kern table of an LVGL binary font and the head's kerning_scale for it.
struct BinaryKern {
    std::vector<uint8_t> bytes;  // the whole table, its label first; empty: no kerning, no table
    int32_t scale = 0;           // kerning_scale: LVGL moves the next letter by (value * scale) >> 4 sixteenths
};

// The kern table for `pairs` (sorted by left, then right letter) in a
// binary font of `letters` (sorted), whose glyph ids are their places plus
// one, as its cmap numbers them and LVGL's kerning lookup takes them. The
// values and units are kernTableFor's; its class table is kept when the
// class maps, one entry per glyph id of the font, still make it the smaller
// (format 3), otherwise the sorted pairs (format 0), the ids 16 bits wide
// when the font has more than 256 glyph ids (the head's glyph_id_format).
// Pairs of letters the font does not hold are left out.
BinaryKern binaryKernTable(const std::vector<KernPair>& pairs, const std::vector<uint32_t>& letters);

}  // namespace glyphsmith
