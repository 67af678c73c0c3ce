/*
 * Forks a child to run the kerning read and brings the outcome back over two pipes, one for the
 * result and one for what the child prints on stderr. The child sends a header, the raw pairs and
 * the reason texts, then exits without returning to the caller's code. The parent drains both
 * pipes to their ends before it reaps the child. Exit status, result bytes and messages then
 * decide between a Kerning, std::bad_alloc and a failure text.
 */
#include "render/kerning_apart.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace glyphsmith {

namespace {

// What the child sends back: a header, the pairs, then the two reasons.
enum class ChildEnd : uint32_t { Read = 0x6B65726E, OutOfMemory = 0x6F6F6D21 };

// Sent as raw memory, like the pairs: both sides are the same program across a fork, so layout and
// byte order agree.
struct Header {
    ChildEnd end;
    uint32_t pairs;
    uint32_t leftOutBytes;
    uint32_t failureBytes;
};

// A pipe may take fewer bytes than offered, so the rest is offered again; a size of 0 succeeds
// without a write.
bool writeAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t wrote = ::write(fd, at, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        at += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

// The signals the run cleans up on take their default action in the child:
// it has no file of its own to remove. Ignored ones stay ignored.
void defaultSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) ::signal(signal, SIG_DFL);
    }
}

[[noreturn]] void runChild(const std::function<Kerning()>& read, int result, int messages) {
    defaultSignals();
    ::dup2(messages, STDERR_FILENO);  // what GLib says before it aborts comes to the run
    Header header{ChildEnd::Read, 0, 0, 0};
    Kerning kerning;
    try {
        kerning = read();
    } catch (const std::bad_alloc&) {
        header.end = ChildEnd::OutOfMemory;
    } catch (const std::exception& e) {
        // Building the text can itself run out of memory; the child then reports that, since no
        // exception may leave it.
        try {
            kerning.failure = Failure(e.what());
        } catch (...) {
            header.end = ChildEnd::OutOfMemory;
        }
    }
    if (header.end == ChildEnd::Read) {
        header.pairs = static_cast<uint32_t>(kerning.pairs.size());
        header.leftOutBytes = static_cast<uint32_t>(kerning.leftOut.why.size());
        header.failureBytes = static_cast<uint32_t>(kerning.failure.why.size());
    }
    bool sent = writeAll(result, &header, sizeof header);
    // After an out-of-memory end the header goes alone; decode() throws on it before looking at
    // lengths.
    if (sent && header.end == ChildEnd::Read)
        sent = writeAll(result, kerning.pairs.data(), kerning.pairs.size() * sizeof(KernPair)) &&
               writeAll(result, kerning.leftOut.why.data(), kerning.leftOut.why.size()) &&
               writeAll(result, kerning.failure.why.data(), kerning.failure.why.size());
    ::_exit(sent ? 0 : 1);  // no exit handler and no stdio buffer of the run's runs twice
}

struct Pipe {
    int ends[2] = {-1, -1};
    ~Pipe() {
        for (int& end : ends) closeEnd(end);
    }
    // The -1 makes a second close do nothing, so the destructor cannot close a descriptor number
    // that has been reused since.
    static void closeEnd(int& end) {
        if (end >= 0) ::close(end);
        end = -1;
    }
};

// Reads both pipes to their ends, side by side, so neither can fill and stall the child.
void readBoth(int result, int messages, std::string& resultBytes, std::string& messageBytes) {
    struct pollfd fds[2] = {{result, POLLIN, 0}, {messages, POLLIN, 0}};
    std::string* into[2] = {&resultBytes, &messageBytes};
    char chunk[1 << 14];
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a pipe whose writer is gone may report POLLHUP
            // alone, and the read then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                into[i]->append(chunk, static_cast<size_t>(got));
            } else {
                // poll() passes over negative descriptors, so a finished pipe drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

bool saysOutOfMemory(const std::string& messages) {
    for (const char* words : {"failed to allocate", "Cannot allocate memory", "out of memory"})
        if (messages.find(words) != std::string::npos) return true;
    return false;
}

// Without a newline, npos - start still exceeds what is left, so substr takes the whole rest.
std::string firstLine(const std::string& messages) {
    size_t start = messages.find_first_not_of("\n ");
    if (start == std::string::npos) return {};
    return messages.substr(start, messages.find('\n', start) - start);
}

// The child's result, when it sent a whole one.
bool decode(const std::string& bytes, Kerning& kerning) {
    Header header{};
    if (bytes.size() < sizeof header) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.end == ChildEnd::OutOfMemory) throw std::bad_alloc();
    size_t pairBytes = static_cast<size_t>(header.pairs) * sizeof(KernPair);
    // The length must match exactly, so a cut-off result is refused: with a 16-byte header and
    // 12-byte pairs, two pairs and a 5-byte failure make 16 + 24 + 0 + 5 = 45.
    if (header.end != ChildEnd::Read ||
        bytes.size() != sizeof header + pairBytes + header.leftOutBytes + header.failureBytes)
        return false;
    const char* at = bytes.data() + sizeof header;
    kerning.pairs.resize(header.pairs);
    if (pairBytes > 0) std::memcpy(kerning.pairs.data(), at, pairBytes);
    at += pairBytes;
    kerning.leftOut = Failure(std::string(at, header.leftOutBytes));
    kerning.failure = Failure(std::string(at + header.leftOutBytes, header.failureBytes));
    return true;
}

}  // namespace

Kerning kerningApart(const std::function<Kerning()>& read) {
    Pipe result, messages;
    if (::pipe2(result.ends, O_CLOEXEC) != 0 || ::pipe2(messages.ends, O_CLOEXEC) != 0) {
        if (errno == EMFILE || errno == ENFILE) return {{}, {}, std::string("the kerning cannot be read: ") + std::strerror(errno)};
        throw std::bad_alloc();
    }
    pid_t child = ::fork();
    if (child < 0) {
        if (errno == ENOMEM) throw std::bad_alloc();
        return {{}, {}, std::string("the kerning cannot be read: no process to read it in: ") + std::strerror(errno)};
    }
    if (child == 0) runChild(read, result.ends[1], messages.ends[1]);
    // The parent's copies of the write ends must go first: while one is open, the pipes never
    // reach their end and readBoth() would wait forever.
    Pipe::closeEnd(result.ends[1]);
    Pipe::closeEnd(messages.ends[1]);
    std::string resultBytes, messageBytes;
    readBoth(result.ends[0], messages.ends[0], resultBytes, messageBytes);
    int status = 0;
    // Waiting comes after reading, as a child blocked on a full pipe would never exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Kerning kerning;
    // A whole result wins over the messages, so a mere warning on stderr does not fail the run.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decode(resultBytes, kerning)) return kerning;
    if (saysOutOfMemory(messageBytes)) throw std::bad_alloc();
    std::string how = WIFSIGNALED(status) ? "HarfBuzz ended with signal " + std::to_string(WTERMSIG(status))
                                          : "HarfBuzz ended with status " + std::to_string(WEXITSTATUS(status));
    std::string said = firstLine(messageBytes);
    return {{}, {}, "the kerning cannot be read: " + how + (said.empty() ? "" : ": " + said)};
}

}  // namespace glyphsmith
