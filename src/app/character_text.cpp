/*
 * Opens the character text and feeds its bytes to a letter tally in two steps, joined by a
 * TextFile that owns the descriptor and closes it. A failed open only leaves a negative
 * descriptor; the reading step turns that, and its own failures, into exceptions.
 */
#include "app/character_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "app/platform.h"

namespace glyphsmith {

namespace {

constexpr int64_t kLargestText = INT64_C(0x7FFFFFFF);  // the letter counts are 32-bit

std::runtime_error readFailure(const std::string& path) {
    return std::runtime_error("cannot read the character text " + path + ": " + std::strerror(errno));
}

std::runtime_error tooLarge(const std::string& path) {
    return std::runtime_error("the character text " + path + " is 2 GiB or larger; the limit is 2,147,483,647 bytes");
}

}  // namespace

TextFile::~TextFile() {
    if (fd >= 0) ::close(fd);
}

void openCharacterText(const std::string& path, TextFile& file) { file.fd = platform::openForReading(path); }

LetterTally readCharacterText(const std::string& path, const TextFile& file) {
    LetterTally tally;
    if (path.empty()) return tally;
    if (file.fd < 0) throw readFailure(path);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw readFailure(path);
    if (S_ISDIR(info.st_mode)) throw std::runtime_error("the character text " + path + " is a directory");
    // st_size gives the length of a regular file only; other kinds are held to the limit by the
    // running total below.
    if (S_ISREG(info.st_mode) && info.st_size > kLargestText) throw tooLarge(path);
    char chunk[1 << 16];
    int64_t total = 0;
    for (;;) {
        ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw readFailure(path);
        if (got == 0) break;
        total += got;
        if (!tally.add(chunk, static_cast<size_t>(got))) break;  // the text has ended
        // Comes after the tally, so a text that ends within the chunk crossing the limit is still
        // accepted. With full chunks, the 32,768th makes 2,147,483,648 bytes, one too many.
        if (total > kLargestText) throw tooLarge(path);  // a pipe or device without end
    }
    tally.finish();
    return tally;
}

}  // namespace glyphsmith
