#include "app/platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "app/windows/windows_errors.h"
#include "charset/windows/utf16.h"

namespace glyphsmith::platform {

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;
constexpr UINT kGbkCodePage = 936;

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

DWORD attributesOf(const std::string& path) { return GetFileAttributesW(wideFromUtf8(path).c_str()); }


// A handle that only asks about the file (directories too); closed on leaving.
struct QueryHandle {
    HANDLE handle;
    explicit QueryHandle(const std::string& path)
        : handle(CreateFileW(wideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~QueryHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    QueryHandle(const QueryHandle&) = delete;
    QueryHandle& operator=(const QueryHandle&) = delete;
};

bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    QueryHandle file(path);
    return file.handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file.handle, &info);
}

uint64_t nextRandom(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

}  // namespace

// CommandLineToArgvW splits as the C runtime does for argv.
std::vector<std::string> commandLine(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) throw std::bad_alloc();  // it fails for want of memory only
    std::vector<std::string> arguments;
    try {
        for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(words[i]));
    } catch (...) {
        LocalFree(words);
        throw;
    }
    LocalFree(words);
    return arguments;
}

const char* const kPathSeparators = "/\\";

FileKind kindOf(const std::string& path, bool followLink) {
    DWORD attributes = attributesOf(path);
    if (attributes == kNoAttributes) {
        takeWindowsError();
        return FileKind::Missing;
    }
    if (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return FileKind::Other;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
    return (attributes & FILE_ATTRIBUTE_DEVICE) ? FileKind::Other : FileKind::Regular;
}

const char* replacementRefusal(const std::string& path) {
    DWORD attributes = attributesOf(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_READONLY) ? "read-only" : nullptr;
}

bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first {}, second {};
    if (!identityOf(a, first) || !identityOf(b, second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

// NTFS, FAT32 and exFAT all take names of up to 255 characters.
size_t longestNameIn(const std::string&) { return 255; }

// Shared for deletion, so the console-event handler can remove it while it is open.
int createUniqueFile(std::string& pattern) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER now {};
    QueryPerformanceCounter(&now);
    uint64_t state = static_cast<uint64_t>(now.QuadPart) ^ (uint64_t{GetCurrentProcessId()} << 32) ^ 0x9E3779B97F4A7C15u;
    const size_t start = pattern.size() - 6;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        for (size_t i = start; i < pattern.size(); ++i) pattern[i] = kLetters[nextRandom(state) % 36];
        HANDLE file = CreateFileW(wideFromUtf8(pattern).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            errno = errnoFromWindows(error);
            return -1;
        }
        int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            removeFile(pattern);
            errno = EMFILE;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// ReplaceFile carries the replaced file's attributes and security over to the new one.
void copyPermissions(int, const std::string&) {}

int createNewFile(const std::string& path) {
    return _wopen(wideFromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int openForReading(const std::string& path) {
    if (kindOf(path, true) == FileKind::Directory) {
        errno = EISDIR;  // _open refuses a directory with a less telling EACCES
        return -1;
    }
    return _wopen(wideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long long readAt(int fd, uint64_t offset, char* into, size_t size) {
    if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    unsigned most = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return _read(fd, into, most);
}

// ReplaceFile keeps the old file's attributes and security; a new name is moved written through, so it is on the disk on return.
bool replaceFile(const std::string& from, const std::string& to) {
    // One rename over the target: ReplaceFileW refuses a target that has a second name (Wine: "not a directory").
    const std::wstring wideFrom = wideFromUtf8(from), wideTo = wideFromUtf8(to);
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    takeWindowsError();
    return false;
}

bool linkFile(const std::string& from, const std::string& to) {
    if (CreateHardLinkW(wideFromUtf8(to).c_str(), wideFromUtf8(from).c_str(), nullptr)) return true;
    takeWindowsError();
    return false;
}

bool syncDescriptor(int fd) { return _commit(fd) == 0; }

void startWriting(int) {}  // _commit writes and waits in one

bool syncBytes(int fd) { return _commit(fd) == 0; }

// NTFS writes a folder's names through its own journal; there is no handle to flush.
bool syncFolder(const std::string&) { return true; }

void removeFile(const std::string& path) { DeleteFileW(wideFromUtf8(path).c_str()); }

int holdFile(const std::string&) { return -1; }  // MoveFileEx will not replace a file open without FILE_SHARE_DELETE

void closeHeldFile(int) {}

bool consoleIsUtf8() { return GetConsoleOutputCP() == CP_UTF8; }

// _isatty also takes NUL for one; a console handle has a console mode.
bool standardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

std::string forConsole(const std::string& text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || consoleIsUtf8()) return text;
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = kGbkCodePage;
    std::wstring wide = wideFromUtf8(text);
    int bytes = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return text;  // a code page Windows cannot convert to: the bytes as they are
    std::string shown(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &shown[0], bytes, nullptr, nullptr);
    return shown;
}

}  // namespace glyphsmith::platform
