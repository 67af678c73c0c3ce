/*
 * Walks a folder depth first, in sorted name order, and passes each wanted regular file to a
 * callback, already open for reading. walkFolder starts walkPath at depth 0, and walkPath calls
 * itself for each subfolder. The first entry that cannot be read or opened ends the whole walk
 * with an exception naming its path.
 */
#include "app/folder_walk.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/platform.h"

namespace glyphsmith {

namespace {

std::runtime_error unreadable(const std::string& path, int error) {
    return std::runtime_error("cannot read the --strings source " + path + ": " + std::strerror(error));
}

// "src" and "a.c" give "src/a.c"; "src/" gives the same, with no doubled separator.
std::string joined(const std::string& folder, const std::string& name) {
    bool separated = !folder.empty() && std::strchr(platform::kPathSeparators, folder.back()) != nullptr;
    return separated ? folder + name : folder + "/" + name;
}

// Windows has no relative opening of a folder's entries; its long paths come
// through the wide-character calls of std::filesystem.
void walkPath(const std::string& shown, int depth, const std::function<bool(const std::string&)>& wanted,
              const WalkedFile& visit) {
    std::error_code error;
    std::vector<std::string> names;
    std::filesystem::directory_iterator entries(std::filesystem::u8path(shown), error);
    if (error) throw unreadable(shown, error.value());
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) throw unreadable(shown, error.value());
        names.push_back(it->path().filename().u8string());
    }
    // A failed increment turns the iterator into the end one, so the loop stops as if finished;
    // without this check a partial list would pass for the whole folder.
    if (error) throw unreadable(shown, error.value());
    // Byte order of the UTF-8 names, since directory order depends on the file system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = joined(shown, name);
        // Does not follow links, so a symbolic link counts as neither folder nor file and cannot
        // lead the walk in a circle.
        std::filesystem::file_status status = std::filesystem::symlink_status(std::filesystem::u8path(path), error);
        if (error) throw unreadable(path, error.value());
        if (std::filesystem::is_directory(status)) {
            // The subfolder would be at depth + 1: one directly inside the starting folder is at
            // 1.
            if (depth == kDeepestFolder)
                throw std::runtime_error("the --strings folder " + path + " lies " + std::to_string(depth + 1) +
                                         " folders deep; glyphsmith walks at most " + std::to_string(kDeepestFolder));
            walkPath(path, depth + 1, wanted, visit);
        } else if (std::filesystem::is_regular_file(status) && wanted(name)) {
            int fd = platform::openForReading(path);
            if (fd < 0) throw unreadable(path, errno);
            try {
                // The descriptor stays the walk's to close, also when the visitor throws.
                visit(path, fd);
            } catch (...) {
                ::_close(fd);
                throw;
            }
            ::_close(fd);
        }
    }
}

}  // namespace

void walkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const WalkedFile& visit) {
    walkPath(folder, 0, wanted, visit);
}

}  // namespace glyphsmith
