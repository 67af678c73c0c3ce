#include "app/output_targets.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// FS_IOC_GETFLAGS of a regular file; 0 where the file system keeps no such flags.
int inodeFlags(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
    ::close(fd);
    return flags;
}

std::string folderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void requireOutputDirectory(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) throw failure("cannot use the output directory", directory);
    if (!S_ISDIR(info.st_mode)) throw std::runtime_error("the output path " + directory + " is not a directory");
}

void requireReplaceable(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return;  // nothing there yet
    if (S_ISDIR(info.st_mode))
        throw std::runtime_error("cannot replace " + target + ": it is a directory; nothing written");
    if (S_ISREG(info.st_mode) && (inodeFlags(target) & (FS_IMMUTABLE_FL | FS_APPEND_FL)))
        throw std::runtime_error("cannot replace " + target + ": it is immutable or append-only; nothing written");
}

void requireNotTheInput(const std::string& target, const std::string& input, const char* role) {
    struct stat out {}, in {};
    if (input.empty() || ::stat(target.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0) return;
    if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
        throw std::runtime_error("the output " + target + " is the " + role + " " + input +
                                 "; choose another -o, nothing written");
}

std::string nameBeside(const std::string& target, const std::string& suffix) {
    std::string folder = folderOf(target);
    std::string name = target.substr(folder.size());
    long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = 255;
    size_t room = static_cast<size_t>(longest) > suffix.size() ? static_cast<size_t>(longest) - suffix.size() : 1;
    if (name.size() > room) name.resize(room);
    return folder + name + suffix;
}
