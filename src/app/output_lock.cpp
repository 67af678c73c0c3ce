#include "app/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "app/signal_cleanup.h"
#include "app/system_failure.h"

namespace glyphsmith {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// An flock; a run that finds the name gone or replaced once it holds the lock tries again.
OutputLock::OutputLock(const std::string& lockPath, std::function<void()> waiting)
    : path(lockPath), onWait(std::move(waiting)) {
    for (int attempt = 0; attempt < 1000; ++attempt)
        if (tryOnce()) return;
    throw std::runtime_error("cannot lock " + path + ": it keeps being replaced");
}

bool OutputLock::tryOnce() {
    int fd;
    {
        SignalBlock block;  // a signal between creating the file and registering it would leave it behind
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        created = fd >= 0;
        if (created) signalSlot = removeOnSignal(path);
    }
    if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    held = fd;
    if (fd < 0) {
        if (errno == ENOENT) return false;  // removed by the run that held it
        throw systemFailure("cannot lock", path);
    }
    struct stat heldInfo {}, named {};
    if (::fstat(fd, &heldInfo) != 0 || !S_ISREG(heldInfo.st_mode)) {
        release();
        throw std::runtime_error("cannot lock " + path + ": it is not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) tellWaiting();
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int savedErrno = errno;
            release();
            errno = savedErrno;
            throw systemFailure("cannot lock", path);
        }
    }
    if (::stat(path.c_str(), &named) == 0 && sameFile(heldInfo, named)) return true;
    release();
    return false;
}

void OutputLock::tellWaiting() {
    if (onWait) onWait();
    onWait = nullptr;  // once per run, however often the lock file is replaced
}

void OutputLock::release() {
    if (created) ::unlink(path.c_str());  // while still locked: the next run then finds the name gone
    forgetOnSignal(signalSlot);
    signalSlot = -1;
    created = false;
    if (held >= 0) ::close(static_cast<int>(held));
    held = -1;
}

OutputLock::~OutputLock() { release(); }

}  // namespace glyphsmith
