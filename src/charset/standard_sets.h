#pragma once
#include <cstddef>
#include <string_view>

namespace glyphsmith {

// A character set a national standard defines, which --set names: the union
// of its parts, UTF-8 texts that share no letter.
struct StandardSet {
    std::string_view name;
    std::string_view letters;  // what it holds, for --sets
    std::string_view source;   // where its list was taken from
    const std::string_view* parts[3];  // unused ones are nullptr
};

struct StandardSets {
    const StandardSet* first;
    size_t count;
    const StandardSet* begin() const { return first; }
    const StandardSet* end() const { return first + count; }
};

// Every set, in the order --sets lists them (standard_sets_data.cpp, made by
// gen_standard_sets.py from Debian's Unihan and glibc charmaps).
StandardSets standardSets();

// The set called `name`, or nullptr.
const StandardSet* findStandardSet(std::string_view name);

// How many letters the set holds, and how many of them lie above U+FFFF.
struct StandardSetSize {
    size_t letters = 0;
    size_t aboveBmp = 0;
};
StandardSetSize standardSetSize(const StandardSet& set);

}  // namespace glyphsmith
