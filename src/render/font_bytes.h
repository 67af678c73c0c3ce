#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/failure.h"

namespace glyphsmith {

// A font file's bytes. A regular file is mapped read-only, so only the pages
// FreeType reads are ever loaded (a collection's other faces never are); a
// pipe or a device is read into memory of its own.
struct FontBytes {
    FontBytes() = default;
    ~FontBytes();
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    // Room for `bytes` in all in memory of its own (not for a mapped file);
    // throws std::bad_alloc when the memory is not there.
    void reserve(size_t bytes);

    // True when the mapped file became shorter while it was read: the pages
    // past its new end then read as zeros instead of ending the run.
    bool cutShort() const;

    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    bool mapped = false;
    int watchSlot = -1;        // the mapped range's slot in the table the fault handler reads
    void* mapping = nullptr;   // Windows: the file mapping object behind a mapped view
};

// Maps or reads the whole file into `bytes`; false, with a one-line reason, when it cannot be read.
bool readFontFile(const std::string& path, FontBytes& bytes, Failure& failure);

}  // namespace glyphsmith
