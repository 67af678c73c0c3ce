#include "render/font_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace glyphsmith {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

size_t wholePages(size_t bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

std::string readFailure(const std::string& path) {
    return "cannot read the font file " + path + ": " + std::strerror(errno);
}

}  // namespace

FontBytes::~FontBytes() {
    if (data) ::munmap(data, capacity);
}

void FontBytes::reserve(size_t bytes) {
    if (bytes <= capacity) return;
    size_t grown = wholePages(std::max({bytes, capacity * 2, size_t{1} << 16}));
    void* moved = data ? ::mremap(data, capacity, grown, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    data = static_cast<uint8_t*>(moved);
    capacity = grown;
}

bool readFontFile(const std::string& path, FontBytes& bytes, std::string& failure) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        failure = readFailure(path);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        failure = "the font file " + path + " is a directory";
        return false;
    }
    // A regular file fits the first reservation; a pipe or a file that grows gets more room as it comes.
    if (S_ISREG(info.st_mode) && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size) + 1);
    for (;;) {
        if (bytes.size == bytes.capacity) bytes.reserve(bytes.size + 1);
        ssize_t got = ::read(file.fd, bytes.data + bytes.size, bytes.capacity - bytes.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failure = readFailure(path);
            return false;
        }
        if (got == 0) return true;
        bytes.size += static_cast<size_t>(got);
    }
}

}  // namespace glyphsmith
