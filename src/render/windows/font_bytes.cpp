#include "render/font_bytes.h"
#include "render/font_file_io.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "charset/windows/utf16.h"

namespace glyphsmith {

namespace {

bool isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesW(wideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FontBytes::~FontBytes() {
    if (mapped) {
        UnmapViewOfFile(data);
        CloseHandle(mapping);
    } else if (data) {
        VirtualFree(data, 0, MEM_RELEASE);
    }
}

// Windows refuses to shorten a file while a view of it is mapped.
bool FontBytes::cutShort() const { return false; }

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

namespace fontio {

OpenFile::~OpenFile() {
    if (fd >= 0) _close(fd);
}

// A directory does not open on Windows at all, so it is told apart first.
Opened openFontFile(const std::string& path, OpenFile& file, size_t& regularBytes) {
    if (isDirectory(path)) return Opened::Directory;
    file.fd = _wopen(wideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 info {};
    if (file.fd < 0 || _fstat64(file.fd, &info) != 0) return Opened::Failed;
    regularBytes = (info.st_mode & _S_IFREG) && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    return Opened::Done;
}

bool mapWhole(const OpenFile& file, size_t length, FontBytes& bytes) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.fd));
    if (handle == INVALID_HANDLE_VALUE) return false;
    HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return false;  // a file that cannot be mapped is read
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, length);
    if (!view) {
        DWORD error = GetLastError();
        CloseHandle(mapping);
        if (error == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
        return false;
    }
    bytes.data = static_cast<uint8_t*>(view);
    bytes.size = length;
    bytes.capacity = length;
    bytes.mapped = true;
    bytes.mapping = mapping;
    return true;
}

int64_t readSome(const OpenFile& file, uint8_t* into, size_t room) {
    // _read takes an unsigned int
    return _read(file.fd, into, static_cast<unsigned>(std::min<size_t>(room, 1u << 30)));
}

}  // namespace fontio

}  // namespace glyphsmith
