#include "app/pending_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

mode_t defaultFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void requireOutputDirectory(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        throw failure("cannot use the output directory", directory);
    if (!S_ISDIR(info.st_mode)) throw std::runtime_error("the output path " + directory + " is not a directory");
}

PendingOutput::PendingOutput(const std::string& targetPath) : target(targetPath) {
    std::string pattern = target + ".tmp-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw failure("cannot create", target);
    temporary = pattern;
    ::fchmod(fd, defaultFileMode());
    stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw failure("cannot open", target);
    }
    constexpr size_t kBufferBytes = 1 << 20;
    buffer.reset(new char[kBufferBytes]);
    std::setvbuf(stream, buffer.get(), _IOFBF, kBufferBytes);
}

PendingOutput::~PendingOutput() {
    if (stream) std::fclose(stream);
    if (!committed && !temporary.empty()) ::unlink(temporary.c_str());
}

void PendingOutput::close() {
    errno = 0;
    bool failed = std::fflush(stream) != 0 || std::ferror(stream) != 0;
    int savedErrno = errno;
    failed = (std::fclose(stream) != 0) || failed;
    stream = nullptr;
    if (failed) {
        if (savedErrno != 0) errno = savedErrno;
        if (errno == 0) errno = EIO;
        throw failure("cannot write", target);
    }
}

void PendingOutput::commit() {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) throw failure("cannot replace", target);
    committed = true;
}
