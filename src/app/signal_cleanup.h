#pragma once
#include <string>

namespace glyphsmith {

// Files the run must not leave behind should a signal end it (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE, SIGQUIT): the handler removes every registered
// file, then ends the process the way the signal does by default.

void installSignalCleanup();

// Registers `path` for removal; returns the slot to forget it by, or -1 when
// every slot is taken or the name is too long (the file is then not removed).
int removeOnSignal(const std::string& path);
void forgetOnSignal(int slot);

// Holds the handled signals back for its lifetime, so a few renames that
// must happen together are not cut in between; a signal that arrived
// meanwhile is handled when the block ends.
struct SignalBlock {
    SignalBlock();
    ~SignalBlock();
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

    // Once the renames are done, a signal that arrived meanwhile would end the
    // run as if they had not been: the signals stay held until the process
    // exits, so they are discarded and the exit status tells the new outputs.
    void keepUntilExit() { kept = true; }

  private:
    bool kept = false;
};

}  // namespace glyphsmith
