#include "app/output_replacement.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/output_lock.h"
#include "app/output_targets.h"
#include "app/platform.h"
#include "app/replacement_record.h"
#include "app/signal_cleanup.h"
#include "app/system_failure.h"
#include "render/thread_signals.h"

namespace glyphsmith {

namespace {

// Freeing a large file's blocks takes milliseconds where the disk is told to
// discard them (a thin-provisioned or flash disk mounted with discard). The
// old files a replacement drops are held open across it and closed here, on
// a thread of its own that the process joins as it exits, while the run
// ends; their names go at once, as before.
struct OldFilesClosing {
    ~OldFilesClosing() {
        if (closer.joinable()) closer.join();
    }

    void closeSoon(std::vector<int> held) {
        if (closer.joinable()) closer.join();  // one replacement a run; a second one waits for the first
        try {
            SignalsHeldForNewThreads signals;  // the main thread's cleanup keeps them
            closer = std::thread([held] {
                for (int fd : held) platform::closeHeldFile(fd);
            });
        } catch (const std::exception&) {  // no thread to be had: closed here
            for (int fd : held) platform::closeHeldFile(fd);
        }
    }

  private:
    std::thread closer;
};

// The old files of the targets, held open until the replacement is done
// with them; closed here unless handed to the closing thread.
struct HeldOldFiles {
    HeldOldFiles() = default;
    HeldOldFiles(const HeldOldFiles&) = delete;
    HeldOldFiles& operator=(const HeldOldFiles&) = delete;
    ~HeldOldFiles() {
        for (int fd : held) platform::closeHeldFile(fd);
    }

    void hold(const std::string& target) {
        int fd = platform::holdFile(target);
        if (fd >= 0) held.push_back(fd);
    }

    // Called once the old files have no name left.
    void closeSoon() {
        static OldFilesClosing closing;
        closing.closeSoon(std::move(held));
        held.clear();
    }

  private:
    std::vector<int> held;
};

// How outputs are put in place so that a kill or a power cut at any step
// leaves either every old file or every new one. Each new file is on the
// disk before this starts (PendingOutput::close). A single output is one
// rename. Several outputs:
//   1. NAME.commit names each target, its temporary and a second name for
//      the old file; it is written whole and synced, with its folder.
//   2. Each old file gets that second name too (a hard link).
//   3. Each temporary is renamed over its target; once all are, the second
//      names are removed (a target names its new file now, and a lost removal
//      leaves a second name the record still names); the folder is synced.
//   4. NAME.commit is removed. The folder is not synced again: a record the
//      disk still holds after a power cut names no temporary any more, and
//      the next run only removes it and the second names it lists.
// A run that finds NAME.commit renames every temporary still there (step 3)
// and goes on with step 4. A rename that fails in step 3 is undone: the
// record becomes NAME.undo, each old file is renamed back from its second
// name (a new target is removed), then NAME.undo is removed; a run that
// finds NAME.undo does the same.

bool exists(const std::string& path) { return platform::kindOf(path, false) != platform::FileKind::Missing; }

std::string recordPath(const std::string& lockBase) { return nameBeside(lockBase, ".commit"); }
std::string undoPath(const std::string& lockBase) { return nameBeside(lockBase, ".undo"); }

// The folders of the record and of every target, each once.
std::vector<std::string> foldersOf(const std::vector<ReplacedOutput>& outputs, const std::string& record) {
    std::vector<std::string> folders{folderOf(record)};
    for (const ReplacedOutput& output : outputs) {
        std::string folder = folderOf(output.target);
        bool known = false;
        for (const std::string& seen : folders) known = known || seen == folder;
        if (!known) folders.push_back(folder);
    }
    return folders;
}

// Allocates nothing unless a sync fails, so it can follow the renames.
void syncFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        if (!platform::syncFolder(folder)) throw systemFailure("cannot sync the folder", folder.empty() ? "." : folder);
}

// Once the targets are new a failed sync cannot make them old again: the
// files are whole and in place, only a power cut could still lose a name.
void syncFoldersAfterwards(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) platform::syncFolder(folder);
}

std::string fileText(const std::string& path) {
    int fd = platform::openForReading(path);
    if (fd < 0) throw systemFailure("cannot read", path);
    std::string text;
    char chunk[4096];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            throw systemFailure("cannot read", path);
        }
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

// Written in one call under its own name, then synced: the record is there,
// whole, before any target is touched, and a run ended meanwhile leaves it
// named (a record that is not whole names temporaries no rename has used).
void writeRecord(const std::vector<ReplacedOutput>& outputs, const std::string& path) {
    std::string text = recordText(outputs);
    int fd = platform::createNewFile(path);
    if (fd < 0) throw systemFailure("cannot write", path);
    size_t written = 0;
    while (written < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        written += static_cast<size_t>(wrote);
    }
    bool whole = written == text.size() && platform::syncDescriptor(fd);
    int savedErrno = errno;
    ::close(fd);
    if (!whole) {
        platform::removeFile(path);
        errno = savedErrno != 0 ? savedErrno : EIO;
        throw systemFailure("cannot write", path);
    }
}

void removeBackups(const std::vector<ReplacedOutput>& outputs) {
    for (const ReplacedOutput& output : outputs)
        if (!output.backup.empty()) platform::removeFile(output.backup);
}

// Steps 3 and 4 from wherever they stopped.
void completeReplacement(const std::vector<ReplacedOutput>& outputs, const std::string& record) {
    std::vector<std::string> folders = foldersOf(outputs, record);
    for (const ReplacedOutput& output : outputs)
        if (exists(output.temporary) && !platform::replaceFile(output.temporary, output.target))
            throw systemFailure("cannot complete the interrupted replacement of", output.target);
    syncFolders(folders);
    removeBackups(outputs);
    platform::removeFile(record);
    syncFoldersAfterwards(folders);
}

// Every old file back under its name, every new one gone, from wherever the undoing stopped.
void undoReplacement(const std::vector<ReplacedOutput>& outputs, const std::string& undo) {
    std::vector<std::string> folders = foldersOf(outputs, undo);
    for (const ReplacedOutput& output : outputs) {
        if (exists(output.temporary)) platform::removeFile(output.temporary);  // never renamed
        else if (output.backup.empty()) platform::removeFile(output.target);  // renamed where no file stood
        else if (exists(output.backup) && !platform::replaceFile(output.backup, output.target))
            throw systemFailure("cannot put back", output.target);
    }
    syncFolders(folders);
    removeBackups(outputs);
    platform::removeFile(undo);
    syncFoldersAfterwards(folders);
}

// A record cut short while it was written: no target was touched yet.
void dropReplacement(const std::vector<ReplacedOutput>& outputs, const std::string& record) {
    for (const ReplacedOutput& output : outputs) platform::removeFile(output.temporary);
    removeBackups(outputs);
    platform::removeFile(record);
    syncFoldersAfterwards(foldersOf(outputs, record));
}

// Finishes what an interrupted run's record says; the lock is held. A
// record that is not whole was cut short before any rename: its temporaries go.
void settle(const std::string& lockBase) {
    SignalBlock block;
    std::string undo = undoPath(lockBase), record = recordPath(lockBase);
    std::vector<ReplacedOutput> outputs;
    if (exists(undo)) {
        parseRecord(fileText(undo), outputs);
        undoReplacement(outputs, undo);
    } else if (exists(record)) {
        if (parseRecord(fileText(record), outputs)) completeReplacement(outputs, record);
        else dropReplacement(outputs, record);
    }
}

void takeLock(std::optional<OutputLock>& lock, const std::string& lockBase,
              const std::function<void(const std::string&)>& onWait) {
    std::string lockPath = nameBeside(lockBase, ".lock");
    lock.emplace(lockPath, [&onWait, lockPath] {
        if (onWait) onWait(lockPath);
    });
}

void replaceSingle(PendingOutput& output) {
    std::string folder = folderOf(output.target);
    HeldOldFiles old;
    old.hold(output.target);
    SignalBlock block;
    if (!platform::replaceFile(output.temporary, output.target)) throw systemFailure("cannot replace", output.target);
    output.committed = true;
    block.keepUntilExit();
    syncFoldersAfterwards({folder});
    old.closeSoon();
}

// The second name of the old file: the temporary's own unique end after ".old-".
std::string backupNameFor(const PendingOutput& output) {
    return nameBeside(output.target, ".old-" + output.temporary.substr(output.temporary.size() - 6));
}

// Every target that is there is a regular file, checked again just before
// the record is written: a directory put in a target's place meanwhile
// would take no rename and have no second name.
void requireFilesAsTargets(const std::vector<ReplacedOutput>& outputs) {
    for (const ReplacedOutput& output : outputs) {
        platform::FileKind kind = platform::kindOf(output.target, false);
        if (kind == platform::FileKind::Missing || kind == platform::FileKind::Regular) continue;
        errno = kind == platform::FileKind::Directory ? EISDIR : EINVAL;
        throw systemFailure("cannot replace", output.target);
    }
}

void replaceSeveral(const std::vector<PendingOutput*>& pending, const std::string& lockBase) {
    std::vector<ReplacedOutput> outputs;
    for (const PendingOutput* output : pending)
        outputs.push_back({output->target, output->temporary,
                           platform::kindOf(output->target, false) == platform::FileKind::Missing ? std::string()
                                                                                                 : backupNameFor(*output)});
    requireFilesAsTargets(outputs);
    std::string record = recordPath(lockBase), undo = undoPath(lockBase);
    std::vector<std::string> folders = foldersOf(outputs, record);
    HeldOldFiles old;
    for (const ReplacedOutput& output : outputs)
        if (!output.backup.empty()) old.hold(output.target);
    SignalBlock block;
    bool undoable = true;
    try {  // until the first rename a failure leaves no record: the temporaries go, the targets stay old
        writeRecord(outputs, record);
        syncFolders(folders);
        for (const ReplacedOutput& output : outputs)
            if (!output.backup.empty() && !platform::linkFile(output.target, output.backup)) undoable = false;
    } catch (...) {
        removeBackups(outputs);
        platform::removeFile(record);
        throw;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (platform::replaceFile(outputs[i].temporary, outputs[i].target)) continue;
        std::runtime_error failure = systemFailure("cannot replace", outputs[i].target);
        if (!undoable) {  // a file system without second names: only going on can make the outputs one set
            for (PendingOutput* output : pending) output->committed = true;  // the record's temporaries stay for it
            throw std::runtime_error(std::string(failure.what()) + "; the next run writing " + lockBase +
                                     " completes the replacement");
        }
        if (!platform::replaceFile(record, undo)) throw systemFailure("cannot undo the replacement of", outputs[i].target);
        syncFolders(folders);
        undoReplacement(outputs, undo);
        throw failure;
    }
    for (PendingOutput* output : pending) output->committed = true;
    block.keepUntilExit();
    removeBackups(outputs);
    syncFoldersAfterwards(folders);
    platform::removeFile(record);
    old.closeSoon();
}

}  // namespace

void settleInterruptedReplacement(const std::string& lockBase, const std::function<void(const std::string&)>& onWait) {
    if (!exists(recordPath(lockBase)) && !exists(undoPath(lockBase))) return;
    std::optional<OutputLock> lock;
    takeLock(lock, lockBase, onWait);
    settle(lockBase);
}

void replaceOutputs(const std::vector<PendingOutput*>& outputs, const std::string& lockBase,
                    const std::function<void(const std::string& lockPath)>& onWait) {
    bool interrupted = exists(recordPath(lockBase)) || exists(undoPath(lockBase));
    std::optional<OutputLock> lock;
    if (outputs.size() > 1 || interrupted) takeLock(lock, lockBase, onWait);
    settle(lockBase);
    if (outputs.size() == 1) replaceSingle(*outputs[0]);
    else replaceSeveral(outputs, lockBase);
}

}  // namespace glyphsmith
