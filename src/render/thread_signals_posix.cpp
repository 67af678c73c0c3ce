/*
 * Blocks signals through the calling thread's mask and later puts the earlier mask back, so an
 * instance must be destroyed on the thread that created it.
 */
#include "render/thread_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <initializer_list>

namespace glyphsmith {

// The constructor copies a whole sigset_t into saved; a larger one would overrun the array.
static_assert(sizeof(sigset_t) <= SignalsHeldForNewThreads::kMaskRoom, "room for a signal mask");

SignalsHeldForNewThreads::SignalsHeldForNewThreads() {
    sigset_t all, previous;
    sigfillset(&all);
    // Faults belong to the thread that caused them.
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) sigdelset(&all, fault);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memcpy(saved, &previous, sizeof previous);
}

SignalsHeldForNewThreads::~SignalsHeldForNewThreads() {
    sigset_t previous;
    std::memcpy(&previous, saved, sizeof previous);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace glyphsmith
