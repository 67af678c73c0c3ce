#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/pending_output.h"

namespace glyphsmith {

// Replaces the targets of the closed (and synced) outputs by their
// temporaries: either every target is new afterwards or, when one cannot be
// replaced, those already replaced are put back and it throws naming the one
// that failed. More than one output (a set that belongs together, any number
// of them) is replaced under an advisory lock on `lockBase`.lock, so runs
// writing the same set at once take turns and the set always comes from one
// run; a record beside them (`lockBase`.commit) lets the next run that takes
// the lock finish a replacement a kill or a power cut interrupted, so the set
// is never mixed and an old set is never lost. The folders are synced, so
// the new files are on the disk when it returns. The handled signals are
// held from the first rename on; once every target is new they stay held
// until the process exits, so a signal can no longer end the run as if the
// old outputs were still there.
// `onWait` is called once, naming the lock file, when another run holds it.
// Finishes, under the lock, a replacement of `lockBase`'s outputs that an
// earlier run left unfinished (its record is there); nothing otherwise.
void settleInterruptedReplacement(const std::string& lockBase,
                                  const std::function<void(const std::string& lockPath)>& onWait = nullptr);

void replaceOutputs(const std::vector<PendingOutput*>& outputs, const std::string& lockBase,
                    const std::function<void(const std::string& lockPath)>& onWait = nullptr);

}  // namespace glyphsmith
