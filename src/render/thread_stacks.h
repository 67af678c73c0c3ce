#pragma once
#include <cstddef>

namespace glyphsmith {

// While it lives, threads started in the process get stacks of `bytes`
// (rounded up to whole pages) in place of the system's default, often 8 MiB.
// A few such stacks stay in the C library's cache of freed stacks when their
// threads are joined, where 8 MiB ones are unmapped one by one. Where the
// default cannot be set (Windows) it changes nothing.
struct ThreadStacksOfSize {
    explicit ThreadStacksOfSize(size_t bytes);
    ~ThreadStacksOfSize();
    ThreadStacksOfSize(const ThreadStacksOfSize&) = delete;
    ThreadStacksOfSize& operator=(const ThreadStacksOfSize&) = delete;

  private:
    size_t previous = 0;  // the default before, 0 when it was not changed
};

}  // namespace glyphsmith
