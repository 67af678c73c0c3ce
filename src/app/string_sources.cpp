/*
 * Collects letters from the --strings paths into the caller's tally and, beside it, the counts and
 * origins that are returned. readStringSources sends each path to readFile or readFolder, and
 * readFolder calls itself for subfolders; they share one Reading. Files are read whole and checked
 * as UTF-8 before their letters are taken. The first failure throws and ends the reading, but
 * letters of earlier files then remain in the tally.
 */
#include "app/string_sources.h"

#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/platform.h"
#include "charset/source_kinds.h"
#include "charset/source_letters.h"

namespace glyphsmith {

namespace {

std::runtime_error unreadable(const std::string& path, int error) {
    return std::runtime_error("cannot read the --strings source " + path + ": " + std::strerror(error));
}

std::string fileBytes(const std::string& path) {
    int fd = platform::openForReading(path);
    if (fd < 0) throw unreadable(path, errno);
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, since close may overwrite errno.
            int error = errno;
            ::close(fd);
            throw unreadable(path, error);
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// The entries of a folder, sorted by name.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> names;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) throw unreadable(folder, error.value());
    for (const auto& entry : entries) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string joinedPath(const std::string& folder, const std::string& name) {
    // The empty test guards back(), which must not be called on an empty string.
    bool separated = !folder.empty() && std::strchr(platform::kPathSeparators, folder.back()) != nullptr;
    return separated ? folder + name : folder + "/" + name;
}

// The state of one readStringSources call; `tally` belongs to the caller, and `seen` has one bit
// per 16-bit code.
struct Reading {
    LetterTally& tally;
    StringSourcesRead result;
    std::bitset<65536> seen;
};

void readFile(Reading& r, const std::string& path, SourceKind kind) {
    std::string bytes = fileBytes(path);
    if (uint64_t line = firstMalformedLine(bytes); line != 0)
        throw std::runtime_error("the --strings source " + path + " is not valid UTF-8 at line " + std::to_string(line) +
                                 "; save it as UTF-8 and run again");
    // Taken before the push, so it is the index the path is about to get in `files`.
    auto file = static_cast<uint32_t>(r.result.origins.files.size());
    r.result.origins.files.push_back(path);
    findSourceLetters(kind, bytes, [&r, file](uint32_t code, uint64_t line) {
        // The tally gets control codes too; the counts and origins below leave them out.
        r.tally.addLetter(code);
        if (code < 0x20) return;  // a control code, dropped as everywhere
        r.result.origins.note(code, file, line);
        ++r.result.letters;
        // A code above U+FFFF has no bit here, so it counts as a letter but not as a different
        // one: "A", "A" and U+1F600 give 3 letters and 1 different.
        if (code <= 0xFFFF) r.seen.set(code);
    });
}

void readFolder(Reading& r, const std::string& folder) {
    for (const std::string& name : folderEntries(folder)) {
        std::string path = joinedPath(folder, name);
        // Links are not followed, so a link to a parent folder cannot make the recursion endless.
        platform::FileKind kind = platform::kindOf(path, false);
        if (kind == platform::FileKind::Directory) readFolder(r, path);
        else if (kind == platform::FileKind::Regular && sourceKindOf(name) != SourceKind::Other)
            readFile(r, path, sourceKindOf(name));
    }
}

}  // namespace

StringSourcesRead readStringSources(const std::vector<std::string>& paths, LetterTally& tally) {
    Reading r{tally, {}, {}};
    for (const std::string& path : paths) {
        // A path named by the user is followed if it is a link, and a file is read whatever its
        // extension. The errno tests below rely on no call coming between.
        platform::FileKind kind = platform::kindOf(path, true);
        if (kind == platform::FileKind::Missing && (errno == ENOENT || errno == ENOTDIR))
            throw std::runtime_error("the --strings source " + path + " does not exist");
        if (kind == platform::FileKind::Missing) throw unreadable(path, errno);
        if (kind == platform::FileKind::Directory) readFolder(r, path);
        else readFile(r, path, sourceKindOf(path));
    }
    r.result.distinct = r.seen.count();
    // A member is not moved implicitly on return, so without std::move it would be copied.
    return std::move(r.result);
}

}  // namespace glyphsmith
