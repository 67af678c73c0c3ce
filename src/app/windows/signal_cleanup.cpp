#include "app/signal_cleanup.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace glyphsmith {

// Windows has no such signals: Ctrl+C, Ctrl+Break and closing the console
// (or logging off, shutting down) arrive as console control events, which a
// handler receives on a thread of its own. It removes every registered file
// and ends the process with 128 + the matching signal number.

namespace {

constexpr int kLongestPath = 4096;  // UTF-16 units with the terminating zero

// The name in UTF-16, made when the file is registered: the handler calls
// nothing but DeleteFileW.
struct Slot {
    wchar_t path[kLongestPath];
    std::atomic<bool> used;
};
Slot slots[8];

// Held by SignalBlock and by the handler, so an event waits until the renames are done.
CRITICAL_SECTION renameGuard;
std::atomic<bool> guardReady{false};

int exitStatusFor(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return 128 + SIGINT;
        case CTRL_BREAK_EVENT:
            return 128 + SIGBREAK;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            return 128 + SIGTERM;
        default:
            return 0;
    }
}

BOOL WINAPI removeThenExit(DWORD event) {
    int status = exitStatusFor(event);
    if (status == 0) return FALSE;
    EnterCriticalSection(&renameGuard);
    for (Slot& slot : slots)
        if (slot.used.load()) DeleteFileW(slot.path);
    // Not ExitProcess: the main thread may hold C runtime locks that exit handlers would wait for.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return TRUE;
}

}  // namespace

void installSignalCleanup() {
    if (!guardReady.exchange(true)) InitializeCriticalSection(&renameGuard);
    SetConsoleCtrlHandler(removeThenExit, TRUE);
}

int removeOnSignal(const std::string& path) {
    if (path.size() >= static_cast<size_t>(kLongestPath)) return -1;
    for (int i = 0; i < static_cast<int>(sizeof slots / sizeof slots[0]); ++i) {
        if (slots[i].used.load()) continue;
        // UTF-8 takes at least as many bytes as UTF-16 takes units: the name and its zero fit.
        int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()) + 1, slots[i].path,
                                        kLongestPath);
        if (units <= 0) return -1;
        slots[i].used.store(true);
        return i;
    }
    return -1;
}

void forgetOnSignal(int slot) {
    if (slot >= 0) slots[slot].used.store(false);
}

SignalBlock::SignalBlock() {
    if (guardReady.load()) EnterCriticalSection(&renameGuard);
}

SignalBlock::~SignalBlock() {
    if (kept) return;  // the handler waits until the process has exited
    if (guardReady.load()) LeaveCriticalSection(&renameGuard);
}

}  // namespace glyphsmith
