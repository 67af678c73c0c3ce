#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/kern_pair.h"

namespace glyphsmith {

// A font's kerning in the smaller of LVGL's two tables: the pair table
// (lv_font_fmt_txt_kern_pair_t) or the class table
// (lv_font_fmt_txt_kern_classes_t). Its glyph ids number the kerned letters:
// a letter's id is its place in `letters` plus one, so the generated lookup
// finds it the same way in every form.
struct KernTable {
    std::vector<uint32_t> letters;  // every letter of a pair, sorted
    bool classes = false;           // the class table holds it; otherwise the pair table
    bool wideIds = false;           // the pair table's ids are uint16_t (glyph_ids_size 1), else uint8_t (0)
    // kern_scale: a stored value v moves the next letter by v * scale / 16
    // sixteenths of a pixel, as LVGL 8.3 and 9 read it (12.4 advances).
    int32_t scale = 16;
    std::vector<uint16_t> pairIds;  // pair table: left id, right id, ... sorted by left, then right
    std::vector<int8_t> values;     // pair table: one per pair; class table: left classes x right classes
    std::vector<uint8_t> leftClass;   // class table: the class of each id (index 0 for none); 0: no kerning
    std::vector<uint8_t> rightClass;
    int32_t leftClasses = 0;
    int32_t rightClasses = 0;
    size_t pairTableBytes = 0;   // what each table would take in flash (ids, values, class maps)
    size_t classTableBytes = 0;  // 0 when classes do not fit in 8 bits

    bool empty() const { return letters.empty(); }
};

// The table for `pairs` (sorted by left, then right letter; no 0 values).
KernTable kernTableFor(const std::vector<KernPair>& pairs);

// The value a table holds for `pixels` at `scale`.
int8_t storedKernValue(int32_t pixels, int32_t scale);

}  // namespace glyphsmith
