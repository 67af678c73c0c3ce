#pragma once
#include <string>

namespace glyphsmith {

// The fixed texts of a kerned font's tables and lookup, shared by every form
// and both LVGL majors; the fields each one takes are named beside it.
struct KernTextBlocks {
    std::string LettersBlock;         // letter_count letters
    std::string PairTableBlock;       // id_type ids values pair_count ids_size
    std::string ClassTableBlock;      // values left_classes right_classes left_class_count right_class_count
    std::string IdLookupBlock;        // scale
    std::string PairLookupBlock;      // id_type
    std::string ClassLookupBlock;
    std::string KernedGlyphDscBlock;
};

const KernTextBlocks& kernTextBlocks();

}  // namespace glyphsmith
