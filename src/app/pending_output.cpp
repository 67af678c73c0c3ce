#include "app/pending_output.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/output_targets.h"
#include "app/platform.h"
#include "app/signal_cleanup.h"
#include "app/system_failure.h"
#include "render/thread_signals.h"

namespace glyphsmith {

// A thread that syncs one descriptor to the disk whenever asked, one sync
// for every request that came while the last one ran. A virtual disk with a
// cache of its own may take many milliseconds to make a few mebibytes
// durable; syncing them as they come keeps that off the run's end.
struct PendingOutput::BackgroundSync {
    explicit BackgroundSync(int fd) : fd(fd) {
        SignalsHeldForNewThreads held;  // signals stay with the main thread's cleanup
        thread = std::thread([this] { run(); });
    }
    ~BackgroundSync() { finish(); }

    void request() {
        {
            std::lock_guard<std::mutex> guard(lock);
            wanted = true;
        }
        wake.notify_one();
    }

    // Waits for the sync under way, drops those not begun (the last sync
    // does their work) and stops. The errno of the first that failed, 0 none:
    // the system tells a failed write back once, to whichever sync came first.
    int finish() {
        {
            std::lock_guard<std::mutex> guard(lock);
            wanted = false;
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
        return failedErrno;
    }

  private:
    void run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return wanted || stopping; });
            if (!wanted) return;
            wanted = false;
            guard.unlock();
            errno = 0;
            bool synced = platform::syncBytes(fd);
            int why = errno != 0 ? errno : EIO;
            guard.lock();
            if (!synced && failedErrno == 0) failedErrno = why;
        }
    }

    const int fd;
    std::mutex lock;
    std::condition_variable wake;
    bool wanted = false;
    bool stopping = false;
    int failedErrno = 0;
    std::thread thread;
};

PendingOutput::PendingOutput(const std::string& targetPath) : target(targetPath) {
    constexpr size_t kBufferBytes = 1 << 20;
    buffer.reset(new char[kBufferBytes]);
    // The name is made in place: nothing that could fail to allocate comes
    // between creating the file and recording its name for removal.
    std::string pattern = nameBeside(target, ".tmp-XXXXXX");
    temporary.swap(pattern);
    int fd;
    {
        SignalBlock block;  // a signal between creating the file and registering it would leave it behind
        fd = platform::createUniqueFile(temporary);
        if (fd >= 0) signalSlot = removeOnSignal(temporary);
    }
    if (fd < 0) {
        temporary.clear();
        throw systemFailure("cannot create", target);
    }
    platform::copyPermissions(fd, target);
    stream = ::fdopen(fd, "wb");
    if (!stream) {
        int savedErrno = errno;
        ::close(fd);
        platform::removeFile(temporary);
        forgetOnSignal(signalSlot);
        temporary.clear();
        if (savedErrno == ENOMEM) throw std::bad_alloc();  // no room for the stream
        errno = savedErrno;
        throw systemFailure("cannot open", target);
    }
    std::setvbuf(stream, buffer.get(), _IOFBF, kBufferBytes);
}

PendingOutput::~PendingOutput() {
    background.reset();  // before the descriptor closes
    if (stream) std::fclose(stream);
    if (!committed && !temporary.empty()) platform::removeFile(temporary);
    forgetOnSignal(signalSlot);
}

bool PendingOutput::writeFailed() const { return stream && std::ferror(stream) != 0; }

// The bytes are on the disk before close returns, so a power cut after the
// file is put in place finds it whole.
void PendingOutput::startWriting() {
    if (flushErrno != 0 || std::ferror(stream) != 0) return;
    errno = 0;
    if (std::fflush(stream) != 0) {
        flushErrno = errno != 0 ? errno : EIO;
        return;
    }
    platform::startWriting(::fileno(stream));
}

void PendingOutput::syncMeanwhile() {
    if (flushErrno != 0 || std::ferror(stream) != 0) return;
    errno = 0;
    if (std::fflush(stream) != 0) {
        flushErrno = errno != 0 ? errno : EIO;
        return;
    }
    if (!background) {
        try {
            background = std::make_unique<BackgroundSync>(::fileno(stream));
        } catch (const std::exception&) {  // no thread to be had: close() syncs it all, as it always may
            platform::startWriting(::fileno(stream));
            return;
        }
    }
    platform::startWriting(::fileno(stream));
    background->request();
}

void PendingOutput::close() {
    int backgroundErrno = background ? background->finish() : 0;
    background.reset();
    errno = 0;
    bool failed = std::fflush(stream) != 0 || std::ferror(stream) != 0;
    failed = failed || !platform::syncDescriptor(::fileno(stream));
    int savedErrno = flushErrno != 0 ? flushErrno : errno;
    if (backgroundErrno != 0) {
        failed = true;
        if (flushErrno == 0) savedErrno = backgroundErrno;
    }
    failed = (std::fclose(stream) != 0) || failed;
    stream = nullptr;
    if (failed) {
        if (savedErrno != 0) errno = savedErrno;
        if (errno == 0) errno = EIO;
        throw systemFailure("cannot write", target);
    }
}

}  // namespace glyphsmith
