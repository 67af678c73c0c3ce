#pragma once
#include <cstddef>
#include <thread>

namespace glyphsmith {

// Has a thread of its own ask the system for the pages of memory reserved
// but not yet written (a vector's capacity), so that the thread that fills
// it later does not stop at each new page: on a busy run the writer's own
// page faults were a third of its time. The memory's bytes are left as they
// are, whoever writes them meanwhile. The thread stops where the system
// cannot do this (before Linux 5.14; Windows does nothing) and is joined by
// the destructor. No failure is told: it only saves time.
struct PagesAhead {
    PagesAhead(void* begin, size_t bytes);
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

  private:
    std::thread filler;
};

}  // namespace glyphsmith
