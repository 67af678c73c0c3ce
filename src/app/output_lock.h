#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace glyphsmith {

// An exclusive lock on a file beside the outputs, held for the object's
// lifetime, so runs writing the same pair at once take turns. The lock file
// is removed afterwards only when this run created it. Throws, naming the
// file, when the lock cannot be taken. When another run holds the lock,
// `onWait` is called once before this one waits for its turn.
struct OutputLock {
    explicit OutputLock(const std::string& lockPath, std::function<void()> onWait = nullptr);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    std::string path;
    intptr_t held = -1;  // the descriptor (POSIX) or handle (Windows) the lock sits on
    bool created = false;
    int signalSlot = -1;

  private:
    bool tryOnce();
    void tellWaiting();
    std::function<void()> onWait;
    void release();
};

}  // namespace glyphsmith
