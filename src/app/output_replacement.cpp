#include "app/output_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "app/output_targets.h"
#include "app/signal_cleanup.h"

namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An exclusive flock on a file beside the outputs, held for the object's
// lifetime. The lock file is removed afterwards only when this run created
// it; a run that finds the name gone or replaced once it holds the lock tries again.
struct OutputLock {
    explicit OutputLock(const std::string& lockPath);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    std::string path;
    int fd = -1;
    bool created = false;
    int signalSlot = -1;

  private:
    bool tryOnce();
    void release();
};

OutputLock::OutputLock(const std::string& lockPath) : path(lockPath) {
    for (int attempt = 0; attempt < 1000; ++attempt)
        if (tryOnce()) return;
    throw std::runtime_error("cannot lock " + path + ": it keeps being replaced");
}

bool OutputLock::tryOnce() {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    created = fd >= 0;
    if (created) signalSlot = removeOnSignal(path);
    if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;  // removed by the run that held it
        throw failure("cannot lock", path);
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        errno = EINVAL;
        release();
        throw std::runtime_error("cannot lock " + path + ": it is not a regular file");
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int savedErrno = errno;
            release();
            errno = savedErrno;
            throw failure("cannot lock", path);
        }
    }
    if (::stat(path.c_str(), &named) == 0 && sameFile(held, named)) return true;
    release();
    return false;
}

void OutputLock::release() {
    if (created) ::unlink(path.c_str());  // while still locked: the next run then finds the name gone
    forgetOnSignal(signalSlot);
    signalSlot = -1;
    created = false;
    if (fd >= 0) ::close(fd);
    fd = -1;
}

OutputLock::~OutputLock() { release(); }

enum class Replaced { Exchanged, Created, WithoutUndo };

bool holdsDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Puts the new file in place. Where the target exists the two names are
// swapped, so the old file waits under the temporary's name until every
// output is in place.
Replaced replaceOne(const PendingOutput& output) {
    const char* from = output.temporary.c_str();
    const char* to = output.target.c_str();
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
        if (!holdsDirectory(output.temporary)) return Replaced::Exchanged;
        ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);  // never swap a directory away
        errno = EISDIR;
    } else if (errno == ENOENT) {
        if (::rename(from, to) == 0) return Replaced::Created;
    } else if (errno == EINVAL || errno == ENOSYS) {
        // A file system without atomic exchange: replaced, but it cannot be put back.
        if (::rename(from, to) == 0) return Replaced::WithoutUndo;
    }
    throw failure("cannot replace", output.target);
}

void putBack(const PendingOutput& output, Replaced how) {
    if (how == Replaced::Exchanged)
        ::renameat2(AT_FDCWD, output.temporary.c_str(), AT_FDCWD, output.target.c_str(), RENAME_EXCHANGE);
    else if (how == Replaced::Created)
        ::unlink(output.target.c_str());
}

}  // namespace

void replaceOutputs(const std::vector<PendingOutput*>& outputs, const std::string& lockBase) {
    std::optional<OutputLock> lock;
    if (outputs.size() > 1) lock.emplace(nameBeside(lockBase, ".lock"));
    SignalBlock block;
    std::vector<Replaced> done;
    try {
        for (PendingOutput* output : outputs) done.push_back(replaceOne(*output));
    } catch (...) {
        for (size_t i = done.size(); i-- > 0;) putBack(*outputs[i], done[i]);
        throw;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (done[i] == Replaced::Exchanged) ::unlink(outputs[i]->temporary.c_str());  // the old file
        outputs[i]->committed = true;
    }
}
