/*
 * Refuses unusable output paths by throwing, and derives the names of helper files that sit next
 * to a target. The replacement code gets its lock, record, undo and backup names from nameBeside,
 * so a later run finds an interrupted run's record only if the same base yields the same name.
 */
#include "app/output_targets.h"

#include <cerrno>
#include <stdexcept>

#include "app/platform.h"
#include "app/system_failure.h"

namespace glyphsmith {

void requireOutputDirectory(const std::string& directory) {
    platform::FileKind kind = platform::kindOf(directory, true);
    if (kind == platform::FileKind::Missing) throw systemFailure("cannot use the output directory", directory);
    if (kind != platform::FileKind::Directory)
        throw std::runtime_error("the output path " + directory + " is not a directory");
}

void requireReplaceable(const std::string& target) {
    platform::FileKind kind = platform::kindOf(target, false);
    if (kind == platform::FileKind::Missing) return;  // nothing there yet
    if (kind == platform::FileKind::Directory)
        throw std::runtime_error("cannot replace " + target + ": it is a directory; nothing written");
    // Only regular files are asked for a refusal reason; other kinds that are not directories pass
    // this check.
    const char* refusal = kind == platform::FileKind::Regular ? platform::replacementRefusal(target) : nullptr;
    if (refusal) throw std::runtime_error("cannot replace " + target + ": it is " + refusal + "; nothing written");
}

void requireNotTheInput(const std::string& target, const std::string& input, const char* role) {
    if (!input.empty() && platform::sameFile(target, input))
        throw std::runtime_error("the output " + target + " is the " + role + " " + input +
                                 "; choose another -o, nothing written");
}

std::string folderOf(const std::string& path) {
    std::string::size_type slash = path.find_last_of(platform::kPathSeparators);
    // Keeping the separator lets callers append a file name directly; a bare name yields "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameBeside(const std::string& target, const std::string& suffix) {
    std::string folder = folderOf(target);
    std::string name = target.substr(folder.size());
    size_t longest = platform::longestNameIn(folder);
    // With a limit of 255 and ".commit" (7), 248 bytes remain for the name; at least one is kept
    // even when the suffix fills the limit.
    size_t room = longest > suffix.size() ? longest - suffix.size() : 1;
    if (name.size() > room) name.resize(room);
    return folder + name + suffix;
}

}  // namespace glyphsmith
