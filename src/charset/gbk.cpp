#include "charset/gbk.h"

#include <iconv.h>
#include <sys/mman.h>

#include <cerrno>
#include <new>
#include <string>

namespace glyphsmith {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// Owns one iconv conversion descriptor; `cd` is kNoDescriptor when iconv_open failed.
struct IconvHandle {
    iconv_t cd;
    int openErrno;  // why iconv_open failed
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)), openErrno(errno) {}
    ~IconvHandle() {
        if (cd != kNoDescriptor) iconv_close(cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
};

// Whether the address space still has room for the converter's module (a
// few hundred KiB mapped by the C library), tried with a reservation that
// touches no memory and is given back at once.
bool roomToLoadAConverter() {
    constexpr size_t kProbeBytes = 4 << 20;
    void* room = ::mmap(nullptr, kProbeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    ::munmap(room, kProbeBytes);
    return true;
}

}  // namespace

GbkText utf8ToGbk(std::string_view utf8) {
    IconvHandle handle("GBK", "UTF-8");
    if (handle.cd == kNoDescriptor && handle.openErrno == ENOMEM) throw std::bad_alloc();
    // glibc gives EINVAL also when memory ran out while it loaded the converter.
    if (handle.cd == kNoDescriptor && !roomToLoadAConverter()) throw std::bad_alloc();
    if (handle.cd == kNoDescriptor)
        return {{}, "cannot convert from UTF-8 to GBK: the C library's converter did not load (out of memory, or it is "
                    "not installed)"};
    std::string gbk;
    // GBK never needs more bytes than UTF-8 for the same text.
    gbk.resize(utf8.size());
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* out = gbk.data();
    size_t outLeft = gbk.size();
    while (inLeft > 0) {
        if (iconv(handle.cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) continue;
        size_t at = utf8.size() - inLeft;
        if (errno == E2BIG) {
            size_t written = gbk.size() - outLeft;
            gbk.resize(gbk.size() * 2 + 16);
            out = gbk.data() + written;
            outLeft = gbk.size() - written;
            continue;
        }
        if (errno == EILSEQ)
            return {{}, "cannot convert text to GBK: the character at byte " + std::to_string(at) + " has no GBK form"};
        return {{}, "cannot convert text to GBK: incomplete UTF-8 sequence at byte " + std::to_string(at)};
    }
    gbk.resize(gbk.size() - outLeft);
    return {gbk, {}};
}

}  // namespace glyphsmith
