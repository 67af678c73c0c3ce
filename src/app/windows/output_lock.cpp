#include "app/output_lock.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "app/platform.h"
#include "app/windows/windows_errors.h"
#include "app/system_failure.h"
#include "charset/windows/utf16.h"

namespace glyphsmith {

namespace {

HANDLE openUnshared(const std::string& path, DWORD creation, DWORD flags) {
    return CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL | flags,
                       nullptr);
}

// Errors that pass: the lock file is held by another run (EBUSY), or being
// removed by one (denied while its deletion is pending, then missing).
bool passes(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION) return errno = EBUSY, true;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_FILE_NOT_FOUND) return errno = errnoFromWindows(error), true;
    return false;
}

}  // namespace

// The lock is the file opened without sharing: while one run has it open no
// other run can open it. A file this run creates goes away when its handle
// closes, also when the process is ended.
OutputLock::OutputLock(const std::string& lockPath, std::function<void()> waiting)
    : path(lockPath), onWait(std::move(waiting)) {
    if (platform::kindOf(path, false) == platform::FileKind::Directory)
        throw std::runtime_error("cannot lock " + path + ": it is not a regular file");
    // Another run's turn is waited for as long as it lasts; anything else for about 10 s.
    for (int otherFailures = 0; !tryOnce(); Sleep(10)) {
        if (errno == EBUSY) tellWaiting();
        else if (++otherFailures > 1000) throw systemFailure("cannot lock", path);
    }
}

void OutputLock::tellWaiting() {
    if (onWait) onWait();
    onWait = nullptr;  // once per run
}

bool OutputLock::tryOnce() {
    HANDLE handle = openUnshared(path, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
    created = handle != INVALID_HANDLE_VALUE;
    DWORD error = created ? ERROR_SUCCESS : GetLastError();
    if (!created && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)) {
        handle = openUnshared(path, OPEN_EXISTING, 0);  // a lock file no run holds, left by someone else
        error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (handle != INVALID_HANDLE_VALUE) {
        held = reinterpret_cast<intptr_t>(handle);
        return true;
    }
    if (passes(error)) return false;
    errno = errnoFromWindows(error);
    throw systemFailure("cannot lock", path);
}

void OutputLock::release() {
    if (held != -1) CloseHandle(reinterpret_cast<HANDLE>(held));
    held = -1;
    created = false;
}

OutputLock::~OutputLock() { release(); }

}  // namespace glyphsmith
