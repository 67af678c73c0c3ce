#pragma once
#include <cstddef>
#include <string>

// The file-system and console calls whose form differs between POSIX systems
// and Windows. One implementation is built: platform_posix.cpp, or
// windows/platform_windows.cpp for Windows. Paths are narrow strings as the
// C runtime hands them over (UTF-8 bytes on Linux, the system code page on
// Windows). Failures leave errno set.
namespace glyphsmith::platform {

// The characters that end a folder name in a path: "/" on POSIX, "/\\" on Windows.
extern const char* const kPathSeparators;

enum class FileKind { Missing, Regular, Directory, Other };

// What `path` names; a last symbolic link is looked at itself unless `followLink`.
FileKind kindOf(const std::string& path, bool followLink);

// Why the existing regular file cannot be replaced by a new one ("immutable or
// append-only" on Linux, "read-only" on Windows); nullptr when it can.
const char* replacementRefusal(const std::string& path);

// Whether both names exist and are the same file.
bool sameFile(const std::string& a, const std::string& b);

// The longest file name `folder` ("" for the current one) takes.
size_t longestNameIn(const std::string& folder);

// Creates a new file from `pattern`, whose last six characters are XXXXXX and
// are replaced by the name chosen, and opens it for binary writing. Returns
// the descriptor, -1 when no file could be made.
int createUniqueFile(std::string& pattern);

// Gives the file open on `fd` the permission bits `target` has, or those a
// new file gets when `target` is not a regular file.
void copyPermissions(int fd, const std::string& target);

// A descriptor reading `path` as bytes, -1 when it does not open.
int openForReading(const std::string& path);

enum class Exchange { Done, TargetMissing, Unsupported, Failed };

// Swaps the files named `from` and `to`, so the old `to` waits under `from`'s
// name; TargetMissing when `to` does not exist, Unsupported when the file
// system cannot swap (errno tells).
Exchange exchangeFiles(const std::string& from, const std::string& to);

// Whether the console shows UTF-8: a UTF-8 locale in LC_ALL / LC_CTYPE /
// LANG (first one set wins) on POSIX, output code page 65001 on Windows.
bool consoleIsUtf8();

}  // namespace glyphsmith::platform
