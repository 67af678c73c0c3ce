#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The calls of readFontFile whose form differs between POSIX systems and
// Windows: font_bytes.cpp or windows/font_bytes.cpp. Failures leave errno set.
namespace glyphsmith {
struct FontBytes;
}

namespace glyphsmith::fontio {

// A font file open for reading, closed when it goes.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

enum class Opened { Done, Failed, Directory };

// Opens `path` into `file`; `regularBytes` is the file's length when it is a
// regular file, 0 otherwise (a pipe, say).
Opened openFontFile(const std::string& path, OpenFile& file, size_t& regularBytes);

// Maps the first `length` bytes of the open regular file read-only into
// `bytes`. False when this file cannot be mapped (it is then read instead);
// throws std::bad_alloc when the address space is not there.
bool mapWhole(const OpenFile& file, size_t length, FontBytes& bytes);

// Reads up to `room` bytes into `into`: the count, 0 at the end, -1 on an error.
int64_t readSome(const OpenFile& file, uint8_t* into, size_t room);

}  // namespace glyphsmith::fontio
