#include "render/pages_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "render/thread_signals.h"

namespace glyphsmith {

namespace {

constexpr size_t kStepBytes = size_t{1} << 20;  // the writer starts at the front: the front comes first

void fillPages(uintptr_t begin, uintptr_t end) {
#ifdef MADV_POPULATE_WRITE
    for (uintptr_t at = begin; at < end; at += kStepBytes)
        if (::madvise(reinterpret_cast<void*>(at), std::min<uintptr_t>(kStepBytes, end - at), MADV_POPULATE_WRITE) != 0)
            return;
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace

PagesAhead::PagesAhead(void* begin, size_t bytes) {
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) / page * page;
    if (end <= first) return;
    try {
        SignalsHeldForNewThreads held;
        filler = std::thread(fillPages, first, end);
    } catch (const std::exception&) {  // no thread: the pages come as they are written, as always
    }
}

PagesAhead::~PagesAhead() {
    if (filler.joinable()) filler.join();
}

}  // namespace glyphsmith
