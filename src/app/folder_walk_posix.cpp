/*
 * Walks a folder tree depth first and hands the wanted regular files to a callback. Each level
 * lists and sorts its names, then looks at and opens every entry relative to that folder's own
 * descriptor, so the joined path serves only for display and messages. Descriptors close as their
 * scope ends, also when the callback throws, and the first failure ends the whole walk.
 */
#include "app/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace glyphsmith {

namespace {

std::runtime_error unreadable(const std::string& path, int error) {
    return std::runtime_error("cannot read the --strings source " + path + ": " + std::strerror(error));
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names in the folder open on `fd`, sorted, without "." and "..".
std::vector<std::string> namesIn(int fd, const std::string& shown) {
    int listed = ::dup(fd);  // closedir closes its own copy; `fd` stays for the entries
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        int error = errno;
        if (listed >= 0) ::close(listed);
        throw unreadable(shown, error);
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
    }
    // Kept before closedir, which may change errno.
    int error = errno;
    ::closedir(dir);
    if (error != 0) throw unreadable(shown, error);
    std::sort(names.begin(), names.end());
    return names;
}

void walkAt(int fd, const std::string& shown, int depth, const std::function<bool(const std::string&)>& wanted,
            const WalkedFile& visit) {
    for (const std::string& name : namesIn(fd, shown)) {
        std::string path = joined(shown, name);
        // A link is reported as itself, so it matches neither branch below and is passed over.
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) throw unreadable(path, errno);
        if (S_ISDIR(info.st_mode)) {
            // The starting folder's entries have depth 0, so a subfolder met at depth 256 would be
            // level 257 and is refused before it is opened.
            if (depth == kDeepestFolder)
                throw std::runtime_error("the --strings folder " + path + " lies " + std::to_string(depth + 1) +
                                         " folders deep; glyphsmith walks at most " + std::to_string(kDeepestFolder));
            Descriptor sub{::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
            if (sub.fd < 0) throw unreadable(path, errno);
            walkAt(sub.fd, path, depth + 1, wanted, visit);
        } else if (S_ISREG(info.st_mode) && wanted(name)) {
            // O_NOFOLLOW makes the open fail if a link has replaced the file since fstatat.
            Descriptor file{::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
            if (file.fd < 0) throw unreadable(path, errno);
            visit(path, file.fd);
        }
    }
}

}  // namespace

void walkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const WalkedFile& visit) {
    // Without O_NOFOLLOW here, the starting folder may itself be a link.
    Descriptor top{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (top.fd < 0) throw unreadable(folder, errno);
    walkAt(top.fd, folder, 0, wanted, visit);
}

}  // namespace glyphsmith
