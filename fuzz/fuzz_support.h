#pragma once
// Small helpers shared by the fuzz targets.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken invariant: print it on the sanitizer's stream and abort, which
// libFuzzer reports as a crash and saves the input.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(fuzzReportStream(), "fuzz check failed: %s at %s:%d\n", #condition, \
                         __FILE__, __LINE__);                                              \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

// The original standard error, kept open for check failures after the code
// under test has been silenced.
inline std::FILE*& fuzzReportStream() {
    static std::FILE* stream = stderr;
    return stream;
}

// Sends the code under test's console output to /dev/null once per process.
// Only the stdio streams are swapped: descriptor 2 stays, so libFuzzer and the
// sanitizers still report there. GLYPHSMITH_FUZZ_VERBOSE=1 keeps the output.
inline void silenceConsole() {
    const char* verbose = std::getenv("GLYPHSMITH_FUZZ_VERBOSE");
    if (verbose && *verbose == '1') return;
    fuzzReportStream() = fdopen(dup(2), "w");
    std::setvbuf(fuzzReportStream(), nullptr, _IONBF, 0);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    stderr = std::fopen("/dev/null", "w");  // glibc's stderr is an assignable FILE*
    if (!stderr) std::abort();
}

// An anonymous in-memory file whose bytes are replaced for every input and
// which FreeType opens by path, /proc/self/fd/N.
struct MemoryFile {
    int fd = -1;
    std::string path;

    MemoryFile() {
        fd = memfd_create("glyphsmith-fuzz", 0);
        if (fd < 0) std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    ~MemoryFile() { close(fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void replace(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0) std::abort();
        size_t done = 0;
        while (done < size) {
            ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
    }
};

// Reads little-endian values from the front of an input; zero past its end.
struct InputReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t u16() {
        uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    const uint8_t* rest() const { return data + (at < size ? at : size); }
    size_t restSize() const { return at < size ? size - at : 0; }
};
