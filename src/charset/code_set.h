#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphsmith {

// Which code points of U+0000 to U+10FFFF occur: one bit each, 136 KiB
// whatever the text's size.
struct CodeSet {
    static constexpr uint32_t kEnd = 0x110000;
    std::vector<uint64_t> words = std::vector<uint64_t>(kEnd / 64);

    void set(uint32_t code) { words[code >> 6] |= uint64_t{1} << (code & 63); }
    bool test(uint32_t code) const { return code < kEnd && (words[code >> 6] >> (code & 63) & 1) != 0; }
    void merge(const CodeSet& other) {
        for (size_t i = 0; i < words.size(); ++i) words[i] |= other.words[i];
    }
    size_t count() const {
        size_t n = 0;
        for (uint64_t word : words) n += static_cast<size_t>(__builtin_popcountll(word));
        return n;
    }
    // Calls onCode(code) for each code from `from` up, ascending.
    template <typename OnCode>
    void forEach(uint32_t from, OnCode&& onCode) const {
        for (size_t i = from >> 6; i < words.size(); ++i) {
            uint64_t word = words[i];
            if (i == (from >> 6)) word &= ~uint64_t{0} << (from & 63);
            while (word != 0) {
                onCode(static_cast<uint32_t>(i * 64 + static_cast<size_t>(__builtin_ctzll(word))));
                word &= word - 1;
            }
        }
    }
};

}  // namespace glyphsmith
