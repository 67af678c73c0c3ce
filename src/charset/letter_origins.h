#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyphsmith {

// Where a letter of the interface sources was first found.
struct LetterOrigin {
    uint32_t file = 0;  // index into LetterOrigins::files
    uint64_t line = 0;  // from 1
};

// The files the interface sources gave and, for each letter, its first place.
struct LetterOrigins {
    std::vector<std::string> files;
    std::unordered_map<uint32_t, LetterOrigin> first;

    // Keeps the place of a letter's first occurrence.
    void note(uint32_t code, uint32_t file, uint64_t line) { first.emplace(code, LetterOrigin{file, line}); }
    const LetterOrigin* of(uint32_t code) const {
        auto found = first.find(code);
        return found == first.end() ? nullptr : &found->second;
    }
};

}  // namespace glyphsmith
