/*
 * Lowers glibc's process-wide default thread stack size while an object lives and puts the earlier
 * one back afterwards; with other C libraries both ends do nothing.
 */
#include "render/thread_stacks.h"

#include <pthread.h>
#include <unistd.h>

namespace glyphsmith {

#if defined(__GLIBC__)

namespace {

size_t defaultStackSize() {
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) != 0) return 0;
    size_t bytes = 0;
    if (::pthread_attr_getstacksize(&attributes, &bytes) != 0) bytes = 0;
    ::pthread_attr_destroy(&attributes);
    return bytes;
}

bool setDefaultStackSize(size_t bytes) {
    pthread_attr_t attributes;
    // Starting from the current defaults leaves the other attributes, such as the guard size,
    // unchanged.
    if (::pthread_getattr_default_np(&attributes) != 0) return false;
    bool set = ::pthread_attr_setstacksize(&attributes, bytes) == 0 && ::pthread_setattr_default_np(&attributes) == 0;
    ::pthread_attr_destroy(&attributes);
    return set;
}

}  // namespace

ThreadStacksOfSize::ThreadStacksOfSize(size_t bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 100000 becomes 25 * 4096 = 102400.
    bytes = (bytes + page - 1) / page * page;
    size_t before = defaultStackSize();
    // A default that is unknown (0) or already small enough stays, and `previous` stays 0, so the
    // destructor restores nothing.
    if (before != 0 && before > bytes && setDefaultStackSize(bytes)) previous = before;
}

ThreadStacksOfSize::~ThreadStacksOfSize() {
    if (previous != 0) setDefaultStackSize(previous);
}

#else

ThreadStacksOfSize::ThreadStacksOfSize(size_t) {}
ThreadStacksOfSize::~ThreadStacksOfSize() = default;

#endif

}  // namespace glyphsmith
