#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphsmith {

// A font file's bytes in memory. The pages are mapped and filled in one go:
// the whole font is read at every run, and faulting its pages in one at a
// time costs more than reading them.
struct FontBytes {
    FontBytes() = default;
    ~FontBytes();
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    // Room for `bytes` in all; throws std::bad_alloc when the memory is not there.
    void reserve(size_t bytes);

    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};

// Reads the whole file into `bytes`; false, with a one-line reason, when it cannot be read.
bool readFontFile(const std::string& path, FontBytes& bytes, std::string& failure);

}  // namespace glyphsmith
