#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The file-system and console calls whose form differs between POSIX systems
// and Windows. One implementation is built: platform_posix.cpp, or
// windows/platform_windows.cpp for Windows. Arguments and paths are UTF-8 on
// both: on Windows they come from the UTF-16 command line and go to the
// wide-character calls, so the ANSI code page plays no part. Failures leave
// errno set.
namespace glyphsmith::platform {

// The program's arguments, argv[0] first: argv itself on POSIX; on Windows the
// UTF-16 command line in UTF-8 (argv holds the ANSI code page's bytes there,
// `?` for what it lacks).
std::vector<std::string> commandLine(int argc, char** argv);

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

// Creates the file `path`, which must not exist yet, and opens it for binary
// writing. Returns the descriptor, -1 when it could not be made.
int createNewFile(const std::string& path);

// Gives the file open on `fd` the permission bits `target` has, or those a
// new file gets when `target` is not a regular file.
void copyPermissions(int fd, const std::string& target);

// A descriptor reading `path` as bytes, -1 when it does not open.
int openForReading(const std::string& path);

// Reads up to `size` bytes of the file open on `fd` from byte `offset` on
// (pread; the descriptor's own position is left alone on POSIX). The bytes
// read, 0 at the end, -1 with errno set when it failed.
long long readAt(int fd, uint64_t offset, char* into, size_t size);

// Gives the file `from` the name `to`, replacing a file `to` names in one
// step (rename(2); MoveFileEx on Windows). False when it failed.
bool replaceFile(const std::string& from, const std::string& to);

// Gives the file `from` a second name `to` (a hard link); false when it
// failed, also where the file system has no such links.
bool linkFile(const std::string& from, const std::string& to);

// Writes what the system holds of the file open on `fd` to the disk and waits
// until it is there (fsync). False when it failed.
bool syncDescriptor(int fd);

// Starts writing what the system holds of the file open on `fd` to the disk
// and returns at once (Linux); syncDescriptor still waits for it. Several
// files started first are then written together, not one after the other.
void startWriting(int fd);

// Writes the bytes of the file open on `fd` to the disk and waits until they
// are there, with only the file facts needed to read them back (fdatasync):
// for a file still being written, so that its last sync has little left to do.
// False when it failed.
bool syncBytes(int fd);

// The same for the names of `folder` ("" for the current one): created,
// renamed and removed entries are on the disk afterwards. True where the
// system keeps a folder's names safe by itself (Windows).
bool syncFolder(const std::string& folder);

// Removes the file `path`; failures pass unseen.
void removeFile(const std::string& path);

// A descriptor that keeps the regular file `path` names in being after its
// last name goes, so that the system frees its blocks when it is closed
// (closeHeldFile) rather than in the rename or removal that took that name;
// -1 when there is none to hold, or where an open file cannot be replaced
// (Windows).
int holdFile(const std::string& path);
void closeHeldFile(int fd);

// Whether the console shows UTF-8: a UTF-8 locale in LC_ALL / LC_CTYPE /
// LANG (first one set wins) on POSIX, output code page 65001 on Windows.
bool consoleIsUtf8();

// Whether standard output is a terminal (a console on Windows), where a line
// redrawn in place is seen as one; a pipe, a file or a build log is none.
bool standardOutputIsTerminal();

// Text from inside (UTF-8, as every name is kept) in the bytes the console
// shows. POSIX: the bytes unchanged, as the file system gave them. Windows:
// unchanged when the console shows UTF-8 (see consoleIsUtf8), otherwise in
// the console's output code page, `?` for a character it lacks, and GBK
// (code page 936) for a program without a console, as the help text is.
std::string forConsole(const std::string& text);

}  // namespace glyphsmith::platform
