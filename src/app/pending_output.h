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

    // Hands the buffered bytes to the system and starts writing them to the
    // disk without waiting; a failure is kept for close() to report.
    void startWriting();
    // Hands the buffered bytes to the system and has a thread of the
    // output's own sync them to the disk while the run goes on, so that
    // close() finds little left to write; a failure is kept for close().
    void syncMeanwhile();
    void close();  // flushes, syncs to the disk and closes; throws, naming the target, when any of it failed
    bool writeFailed() const;  // whether a write has failed already, before close()

    std::string target;
    std::string temporary;
    std::unique_ptr<char[]> buffer;  // a large stdio buffer: the C text is written in many small pieces
    std::FILE* stream = nullptr;
    bool committed = false;
    int signalSlot = -1;
    int flushErrno = 0;  // why startWriting's flush failed; 0: it did not

  private:
    struct BackgroundSync;
    std::unique_ptr<BackgroundSync> background;  // started by the first syncMeanwhile()
};

}  // namespace glyphsmith
