#include "render/font_bytes.h"
#include "render/font_file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>

namespace glyphsmith {

namespace {

size_t pageBytes() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

size_t wholePages(size_t bytes) {
    const size_t page = pageBytes();
    return (bytes + page - 1) / page * page;
}

// The mapped fonts, as the bus-error handler reads them: a file cut short
// while mapped faults with SIGBUS on the pages past its new end.
struct WatchedRange {
    std::atomic<bool> taken{false};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
WatchedRange watched[32];
struct sigaction busBefore;

// Zero pages take the place of the missing ones from the faulting page to
// the mapping's end, and the read is repeated; the run checks cutShort()
// when the rendering is done. Another fault goes to the handler before.
void onBusError(int signal, siginfo_t* info, void*) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (WatchedRange& range : watched) {
        const uintptr_t begin = range.begin.load(), end = range.end.load();
        if (address < begin || address >= end) continue;
        const uintptr_t page = address / pageBytes() * pageBytes();
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        range.cut.store(true);
        return;
    }
    ::sigaction(signal, &busBefore, nullptr);
}

void watchBusErrors() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &busBefore);
    });
}

int watch(const uint8_t* data, size_t length) {
    for (int slot = 0; slot < static_cast<int>(sizeof watched / sizeof watched[0]); ++slot) {
        bool expected = false;
        if (!watched[slot].taken.compare_exchange_strong(expected, true)) continue;
        watched[slot].cut.store(false);
        watched[slot].end.store(reinterpret_cast<uintptr_t>(data) + length);
        watched[slot].begin.store(reinterpret_cast<uintptr_t>(data));
        return slot;
    }
    return -1;
}

void unwatch(int slot) {
    if (slot < 0) return;
    watched[slot].begin.store(0);
    watched[slot].end.store(0);
    watched[slot].taken.store(false);
}

}  // namespace

FontBytes::~FontBytes() {
    unwatch(watchSlot);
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

bool FontBytes::cutShort() const { return watchSlot >= 0 && watched[watchSlot].cut.load(); }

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

bool mapWhole(const OpenFile& file, size_t length, FontBytes& bytes) {
    watchBusErrors();
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (view == MAP_FAILED) {
        if (errno == ENOMEM) throw std::bad_alloc();
        return false;  // a file system that cannot map: the file is read
    }
    int slot = watch(static_cast<uint8_t*>(view), wholePages(length));
    if (slot < 0) {  // no room to watch it: a cut would end the run by the signal, so it is read instead
        ::munmap(view, length);
        return false;
    }
    bytes.data = static_cast<uint8_t*>(view);
    bytes.size = length;
    bytes.capacity = length;
    bytes.mapped = true;
    bytes.watchSlot = slot;
    return true;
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
