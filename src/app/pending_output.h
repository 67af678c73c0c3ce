#pragma once
#include <cstdio>
#include <string>
#include <memory>

// An output file written into a temporary file beside its target; the target
// is replaced only by commit(), after close() has succeeded. Destroying an
// uncommitted output removes the temporary, so a failed run leaves the old
// file as it was and nothing half-written.
struct PendingOutput {
    explicit PendingOutput(const std::string& target);  // throws when it cannot be created
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    void close();   // flushes and closes; throws when any write or the close failed
    void commit();  // renames the temporary over the target; throws on failure

    std::string target;
    std::string temporary;
    std::unique_ptr<char[]> buffer;  // a large stdio buffer: the C text is written in many small pieces
    std::FILE* stream = nullptr;
    bool committed = false;
};

// Throws a one-line reason when `directory` (an output path prefix such as
// "./" or "out/") does not name an existing directory.
void requireOutputDirectory(const std::string& directory);
