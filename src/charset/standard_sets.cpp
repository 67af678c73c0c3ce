#include "charset/standard_sets.h"

namespace glyphsmith {

const StandardSet* findStandardSet(std::string_view name) {
    for (const StandardSet& set : standardSets())
        if (set.name == name) return &set;
    return nullptr;
}

// The parts share no letter and are valid UTF-8 (the generator sees to both),
// so each lead byte is one letter of the set.
StandardSetSize standardSetSize(const StandardSet& set) {
    StandardSetSize size;
    for (const std::string_view* part : set.parts) {
        if (!part) continue;
        for (unsigned char byte : *part) {
            if ((byte & 0xC0) != 0x80) ++size.letters;
            if (byte >= 0xF0) ++size.aboveBmp;
        }
    }
    return size;
}

}  // namespace glyphsmith
