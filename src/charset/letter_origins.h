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
    std::unordered_map<uint16_t, LetterOrigin> first;

    // Keeps the place of a letter's first occurrence; codes above U+FFFF have none.
    void note(uint32_t code, uint32_t file, uint64_t line) {
        if (code <= 0xFFFF) first.emplace(static_cast<uint16_t>(code), LetterOrigin{file, line});
    }
    const LetterOrigin* of(uint16_t code) const {
        auto found = first.find(code);
        return found == first.end() ? nullptr : &found->second;
    }
};

}  // namespace glyphsmith
