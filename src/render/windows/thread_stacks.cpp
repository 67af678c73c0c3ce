#include "render/thread_stacks.h"

namespace glyphsmith {

// std::thread takes the stack size the program was linked with; there is no default to change.
ThreadStacksOfSize::ThreadStacksOfSize(size_t) {}

ThreadStacksOfSize::~ThreadStacksOfSize() = default;

}  // namespace glyphsmith
