#include "app/pending_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "app/output_targets.h"
#include "app/platform.h"
#include "app/signal_cleanup.h"
#include "app/system_failure.h"

namespace glyphsmith {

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

void PendingOutput::close() {
    errno = 0;
    bool failed = std::fflush(stream) != 0 || std::ferror(stream) != 0;
    failed = failed || !platform::syncDescriptor(::fileno(stream));
    int savedErrno = flushErrno != 0 ? flushErrno : errno;
    failed = (std::fclose(stream) != 0) || failed;
    stream = nullptr;
    if (failed) {
        if (savedErrno != 0) errno = savedErrno;
        if (errno == 0) errno = EIO;
        throw systemFailure("cannot write", target);
    }
}

}  // namespace glyphsmith
