/*
 * Carries out the file and console calls with Linux system calls, keeping no state of its own
 * between them. PendingOutput takes a temporary file through them in order: createUniqueFile makes
 * it, copyPermissions sets its mode, startWriting and syncBytes push data out early, and
 * syncDescriptor does the final wait. Results come back as a bool, a descriptor or -1, with the
 * reason in errno, so cleanup after a failure must not disturb errno.
 */
#include "app/platform.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace glyphsmith::platform {

namespace {

// FS_IOC_GETFLAGS of a regular file; 0 where the file system keeps no such flags.
int inodeFlags(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a writer; with
    // O_NOFOLLOW a symbolic link fails to open and so reports no flags.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
    ::close(fd);
    return flags;
}

bool namesUtf8(const char* locale) {
    return strcasestr(locale, "UTF-8") != nullptr || strcasestr(locale, "UTF8") != nullptr;
}

}  // namespace

std::vector<std::string> commandLine(int argc, char** argv) { return {argv, argv + argc}; }

const char* const kPathSeparators = "/";

FileKind kindOf(const std::string& path, bool followLink) {
    struct stat info {};
    int result = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    // Every failed lookup counts as Missing, also one refused for lack of permission on a folder
    // along the way.
    if (result != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    return S_ISDIR(info.st_mode) ? FileKind::Directory : FileKind::Other;
}

const char* replacementRefusal(const std::string& path) {
    return (inodeFlags(path) & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0 ? "immutable or append-only" : nullptr;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    // Inode numbers are unique only within one device, so both must match; two hard links to a
    // file do.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

size_t longestNameIn(const std::string& folder) {
    long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both on failure and when there is no limit.
    return longest > 0 ? static_cast<size_t>(longest) : 255;
}

int createUniqueFile(std::string& pattern) { return ::mkstemp(pattern.data()); }

int createNewFile(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }

void copyPermissions(int fd, const std::string& target) {
    struct stat info {};
    mode_t mode;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Drops the file type and keeps the mode bits: 0100644 becomes 0644.
        mode = info.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once; it belongs to the
        // whole process. A mask of 022 gives 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long long readAt(int fd, uint64_t offset, char* into, size_t size) {
    for (;;) {
        ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        // Only an interrupted read is repeated; a short count goes back to the caller as it is.
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool replaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool linkFile(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()) == 0; }

bool syncDescriptor(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool syncBytes(int fd) {
    while (::fdatasync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

void startWriting(int fd) {
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: a failure shows again in the fsync
#else
    (void)fd;
#endif
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = syncDescriptor(fd);
    // The close may overwrite the errno that tells why the sync failed.
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return synced;
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

int holdFile(const std::string& path) {
    if (kindOf(path, false) != FileKind::Regular) return -1;  // opening a device or a pipe may act on it
    // The path may name something else since the check above, so the opened descriptor is checked
    // again.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

void closeHeldFile(int fd) { ::close(fd); }

bool consoleIsUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but LC_ALL=C decides against UTF-8 even when LANG is
        // en_US.UTF-8.
        if (value && *value) return namesUtf8(value);
    }
    return false;
}

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::string forConsole(const std::string& text) { return text; }

}  // namespace glyphsmith::platform
