#pragma once

namespace glyphsmith {

// While it lives, the calling thread holds back every asynchronous signal, so
// threads started meanwhile inherit that mask and signals reach only the
// threads that were running before (the main thread's cleanup handler).
struct SignalsHeldForNewThreads {
    SignalsHeldForNewThreads();
    ~SignalsHeldForNewThreads();
    SignalsHeldForNewThreads(const SignalsHeldForNewThreads&) = delete;
    SignalsHeldForNewThreads& operator=(const SignalsHeldForNewThreads&) = delete;

    static constexpr unsigned kMaskRoom = 256;

  private:
    unsigned char saved[kMaskRoom];  // the thread's previous mask (a sigset_t on POSIX)
};

}  // namespace glyphsmith
