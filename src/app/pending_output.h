#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace glyphsmith {

// An output file written into a temporary file beside its target (mode and
// name chosen to fit the target's); the target is replaced only by
// replaceOutputs(), after close() has succeeded. The temporary is removed
// when the object goes away uncommitted, or when a signal ends the run, so a
// failed run leaves the old file as it was and nothing half-written.
struct PendingOutput {
    explicit PendingOutput(const std::string& target);  // throws when it cannot be created
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    void close();  // flushes, syncs to the disk and closes; throws, naming the target, when any of it failed
    bool writeFailed() const;  // whether a write has failed already, before close()

    std::string target;
    std::string temporary;
    std::unique_ptr<char[]> buffer;  // a large stdio buffer: the C text is written in many small pieces
    std::FILE* stream = nullptr;
    bool committed = false;
    int signalSlot = -1;
};

}  // namespace glyphsmith
