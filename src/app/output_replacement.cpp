#include "app/output_replacement.h"

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "app/output_lock.h"
#include "app/output_targets.h"
#include "app/platform.h"
#include "app/signal_cleanup.h"
#include "app/system_failure.h"

namespace glyphsmith {

namespace {

enum class Replaced { Exchanged, Created, WithoutUndo };

bool holdsDirectory(const std::string& path) {
    return platform::kindOf(path, false) == platform::FileKind::Directory;
}

// Puts the new file in place. Where the target exists the two names are
// swapped, so the old file waits under the temporary's name until every
// output is in place.
Replaced replaceOne(const PendingOutput& output) {
    platform::Exchange exchange = platform::exchangeFiles(output.temporary, output.target);
    if (exchange == platform::Exchange::Done) {
        if (!holdsDirectory(output.temporary)) return Replaced::Exchanged;
        platform::exchangeFiles(output.temporary, output.target);  // never swap a directory away
        errno = EISDIR;
    } else if (exchange == platform::Exchange::TargetMissing) {
        if (platform::renameFile(output.temporary, output.target)) return Replaced::Created;
    } else if (exchange == platform::Exchange::Unsupported) {
        // A file system without atomic exchange: replaced, but it cannot be put back.
        if (platform::renameFile(output.temporary, output.target)) return Replaced::WithoutUndo;
    }
    throw systemFailure("cannot replace", output.target);
}

void putBack(const PendingOutput& output, Replaced how) {
    if (how == Replaced::Exchanged)
        platform::exchangeFiles(output.temporary, output.target);
    else if (how == Replaced::Created)
        platform::removeFile(output.target);
}

}  // namespace

void replaceOutputs(const std::vector<PendingOutput*>& outputs, const std::string& lockBase,
                    const std::function<void(const std::string& lockPath)>& onWait) {
    std::optional<OutputLock> lock;
    if (outputs.size() > 1) {
        std::string lockPath = nameBeside(lockBase, ".lock");
        lock.emplace(lockPath, [&onWait, lockPath] {
            if (onWait) onWait(lockPath);
        });
    }
    SignalBlock block;
    std::vector<Replaced> done;
    done.reserve(outputs.size());  // no allocation between a rename and its record
    try {
        for (PendingOutput* output : outputs) done.push_back(replaceOne(*output));
    } catch (...) {
        for (size_t i = done.size(); i-- > 0;) putBack(*outputs[i], done[i]);
        throw;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (done[i] == Replaced::Exchanged) platform::removeFile(outputs[i]->temporary);  // the old file
        outputs[i]->committed = true;
    }
    block.keepUntilExit();
}

}  // namespace glyphsmith
