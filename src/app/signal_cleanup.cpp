#include "app/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace glyphsmith {

namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

// Names are copied in before a slot is marked used, so the handler only
// reads complete names and calls nothing but unlink on them.
struct Slot {
    char path[PATH_MAX];
    volatile sig_atomic_t used;
};
Slot slots[8];

void removeThenRaise(int signal) {
    for (Slot& slot : slots)
        if (slot.used) ::unlink(slot.path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    ::sigprocmask(SIG_UNBLOCK, &self, nullptr);
    ::raise(signal);
}

sigset_t handledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kHandledSignals) sigaddset(&set, signal);
    return set;
}

sigset_t blockedBefore;
int blockDepth = 0;

}  // namespace

void installSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = removeThenRaise;
    action.sa_mask = handledSet();  // one cleanup at a time
    for (int signal : kHandledSignals) {
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        // A signal the caller set to be ignored (nohup, trap '' PIPE) stays ignored.
        if (previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int removeOnSignal(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(sizeof slots / sizeof slots[0]); ++i) {
        if (slots[i].used) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slots[i].used = 1;
        return i;
    }
    return -1;
}

void forgetOnSignal(int slot) {
    if (slot >= 0) slots[slot].used = 0;
}

SignalBlock::SignalBlock() {
    sigset_t set = handledSet();
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &set, &previous);
    if (blockDepth++ == 0) blockedBefore = previous;
}

SignalBlock::~SignalBlock() {
    if (kept) return;  // blockDepth never reaches 0 again
    if (--blockDepth == 0) ::sigprocmask(SIG_SETMASK, &blockedBefore, nullptr);
}

}  // namespace glyphsmith
