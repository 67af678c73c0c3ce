#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/pending_output.h"

namespace glyphsmith {

// Replaces the targets of the closed outputs by their temporaries: either
// every target is new afterwards or, when one cannot be replaced, those
// already replaced are put back and it throws naming the one that failed.
// More than one output (a pair that belongs together) is replaced under an
// advisory lock on `lockBase`.lock, so runs writing the same pair at once
// take turns and the pair always comes from one run. The handled signals are
// held from the first rename on; once every target is new they stay held
// until the process exits, so a signal can no longer end the run as if the
// old outputs were still there.
// `onWait` is called once, naming the lock file, when another run holds it.
void replaceOutputs(const std::vector<PendingOutput*>& outputs, const std::string& lockBase,
                    const std::function<void(const std::string& lockPath)>& onWait = nullptr);

}  // namespace glyphsmith
