#include "render/font_bytes.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace glyphsmith {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) _close(fd);
    }
};

std::string readFailure(const std::string& path) {
    return "cannot read the font file " + path + ": " + std::strerror(errno);
}

bool isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FontBytes::~FontBytes() {
    if (data) VirtualFree(data, 0, MEM_RELEASE);
}

// Committed pages, like the POSIX build's populated mapping; growing copies
// into a larger block, as Windows cannot extend one in place.
void FontBytes::reserve(size_t bytes) {
    if (bytes <= capacity) return;
    size_t grown = std::max({bytes, capacity * 2, size_t{1} << 16});
    void* block = VirtualAlloc(nullptr, grown, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block) throw std::bad_alloc();
    if (data) {
        std::memcpy(block, data, size);
        VirtualFree(data, 0, MEM_RELEASE);
    }
    data = static_cast<uint8_t*>(block);
    capacity = grown;
}

bool readFontFile(const std::string& path, FontBytes& bytes, std::string& failure) {
    if (isDirectory(path)) {
        failure = "the font file " + path + " is a directory";
        return false;
    }
    Descriptor file{_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT)};
    struct _stat64 info {};
    if (file.fd < 0 || _fstat64(file.fd, &info) != 0) {
        failure = readFailure(path);
        return false;
    }
    // A regular file fits the first reservation; a pipe gets more room as it comes.
    if ((info.st_mode & _S_IFREG) && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size) + 1);
    for (;;) {
        if (bytes.size == bytes.capacity) bytes.reserve(bytes.size + 1);
        size_t room = std::min<size_t>(bytes.capacity - bytes.size, 1u << 30);  // _read takes an unsigned int
        int got = _read(file.fd, bytes.data + bytes.size, static_cast<unsigned>(room));
        if (got < 0) {
            failure = readFailure(path);
            return false;
        }
        if (got == 0) return true;
        bytes.size += static_cast<size_t>(got);
    }
}

}  // namespace glyphsmith
