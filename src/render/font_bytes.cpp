/*
 * Keeps a font's bytes in a private anonymous mapping that grows by remapping, and wraps the POSIX
 * open and read calls that readFontFile drives: open first, reserve from the reported length, then
 * read until the count is 0.
 */
#include "render/font_bytes.h"
#include "render/font_file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace glyphsmith {

namespace {

size_t wholePages(size_t bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

FontBytes::~FontBytes() {
    if (data) ::munmap(data, capacity);
}

void FontBytes::reserve(size_t bytes) {
    if (bytes <= capacity) return;
    // Doubling keeps repeated growth cheap, with 64 KiB as the floor. With 4096-byte pages, 70000
    // bytes asked of an empty buffer become 73728.
    size_t grown = wholePages(std::max({bytes, capacity * 2, size_t{1} << 16}));
    void* moved = data ? ::mremap(data, capacity, grown, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // Thrown before the members change, so the destructor still unmaps the old block.
    if (moved == MAP_FAILED) throw std::bad_alloc();
    data = static_cast<uint8_t*>(moved);
    capacity = grown;
}

namespace fontio {

OpenFile::~OpenFile() {
    if (fd >= 0) ::close(fd);
}

Opened openFontFile(const std::string& path, OpenFile& file, size_t& regularBytes) {
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) return Opened::Failed;
    if (S_ISDIR(info.st_mode)) return Opened::Directory;
    regularBytes = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    return Opened::Done;
}

int64_t readSome(const OpenFile& file, uint8_t* into, size_t room) {
    for (;;) {
        ssize_t got = ::read(file.fd, into, room);
        // A signal that interrupts the read before any byte arrives is no failure, so the read is
        // repeated.
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace fontio

}  // namespace glyphsmith
