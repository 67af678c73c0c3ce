#include "app/string_sources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "app/folder_walk.h"
#include "app/platform.h"
#include "charset/source_cursor.h"
#include "charset/source_kinds.h"
#include "charset/source_letters.h"

namespace glyphsmith {

namespace {

// The first bytes of every C file glyphsmith writes, and its bitmap lookup's
// first line, which no other program writes (the writers' fixed C text).
constexpr std::string_view kGeneratedHead =
    "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n";
constexpr std::string_view kGeneratedLookup =
    "static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {";

std::runtime_error unreadable(const std::string& path, int error) {
    return std::runtime_error("cannot read the --strings source " + path + ": " + std::strerror(error));
}

// The bytes of the file open on `fd` (named `path`), which is left open.
std::string fileBytes(const std::string& path, int fd) {
    std::string bytes;
    struct stat info {};
    // Read straight into the string, sized once for a regular file; a pipe or a growing file reads on.
    size_t expected = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
    bytes.resize(expected + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, &bytes[filled], bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw unreadable(path, errno);
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

struct Reading {
    LetterTally& tally;
    const std::vector<std::string>& outputs;
    StringSourcesRead result;
    CodeSet seen;
    std::bitset<128> conversionLetters;
};

void takeConversion(Reading& r, uint32_t file, const PrintfConversion& conversion, uint64_t line) {
    if (conversion.passesText()) {
        if (r.result.textConversions++ == 0)
            r.result.firstTextConversion = r.result.origins.files[file] + " line " + std::to_string(line);
        return;
    }
    ++r.result.numberConversions;
    for (char letter : conversion.letters) {
        auto code = static_cast<uint32_t>(static_cast<unsigned char>(letter));
        r.tally.addLetter(code);
        r.result.origins.note(code, file, line);
        r.conversionLetters.set(code);
    }
}

// A regular file read where it lies, a chunk at a time (the JSON reader and
// an error's line read parts again); any other file (a pipe, a device) is
// read whole into `held` first, as it can be read only once.
SourceInput inputFor(const std::string& path, int fd, std::string& held) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        held = fileBytes(path, fd);
        return inputOf(held);
    }
    SourceInput input;
    input.read = [path, fd](uint64_t offset, char* into, size_t size) -> size_t {
        long long got = platform::readAt(fd, offset, into, size);
        if (got < 0) throw unreadable(path, errno);
        return static_cast<size_t>(got);
    };
    return input;
}

// Whether the source is a C file glyphsmith wrote: its first bytes, then its
// bitmap lookup's line anywhere, searched a chunk at a time.
bool writtenByGlyphsmith(const SourceInput& input) {
    std::string piece(std::max(kSourceChunk, 2 * kGeneratedLookup.size()), '\0');
    size_t kept = 0;  // bytes carried over from the last piece: a line a piece's end cut
    uint64_t offset = 0;
    bool headSeen = false;
    for (;;) {
        size_t got = input.read(offset, &piece[kept], piece.size() - kept);
        offset += got;
        size_t held = kept + got;
        std::string_view bytes(piece.data(), held);
        if (!headSeen) {
            if (held < kGeneratedHead.size() && got > 0) {
                kept = held;  // the head is not complete yet
                continue;
            }
            if (bytes.substr(0, kGeneratedHead.size()) != kGeneratedHead) return false;
            headSeen = true;
        }
        if (bytes.find(kGeneratedLookup) != std::string_view::npos) return true;
        if (got == 0) return false;
        kept = std::min(held, kGeneratedLookup.size() - 1);
        std::memmove(&piece[0], &piece[held - kept], kept);
    }
}

void readFile(Reading& r, const std::string& path, int fd, SourceKind kind) {
    for (const std::string& output : r.outputs) {
        if (platform::sameFile(path, output)) {
            ++r.result.passedOver;
            return;
        }
    }
    std::string held;
    SourceInput input = inputFor(path, fd, held);
    if (writtenByGlyphsmith(input)) {
        ++r.result.passedOver;
        return;
    }
    input.checkUtf8 = true;
    auto file = static_cast<uint32_t>(r.result.origins.files.size());
    r.result.origins.files.push_back(path);
    LettersFound found{[&r, file](const FoundLetter* letters, size_t count) {
                           r.tally.letters += static_cast<int64_t>(count);
                           // Counted and looked up here, so the loop keeps both in registers.
                           int64_t counted = 0;
                           uint64_t* tallied = r.tally.seen.words.data();
                           uint64_t* placed = r.seen.words.data();
                           for (size_t i = 0; i < count; ++i) {
                               uint32_t code = letters[i].code;
                               uint64_t bit = uint64_t{1} << (code & 63);
                               if (placed[code >> 6] & bit) {  // its first place is known, so it is tallied already
                                   ++counted;
                                   continue;
                               }
                               tallied[code >> 6] |= bit;
                               if (code < 0x20) continue;  // a control code, dropped as everywhere (and never placed)
                               ++counted;
                               placed[code >> 6] |= bit;
                               r.result.origins.note(code, file, letters[i].line);
                           }
                           r.result.letters += counted;
                       },
                       [&r, file](const PrintfConversion& conversion, uint64_t line) {
                           takeConversion(r, file, conversion, line);
                       }};
    try {
        findSourceLetterRuns(kind, input, found);
    } catch (const MalformedSource& malformed) {
        throw std::runtime_error("the --strings source " + path + " is not valid UTF-8 at line " +
                                 std::to_string(malformed.line) + "; save it as UTF-8 and run again");
    }
}

void readFolder(Reading& r, const std::string& folder) {
    walkFolder(
        folder, [](const std::string& name) { return sourceKindOf(name) != SourceKind::Other; },
        [&r](const std::string& path, int fd) { readFile(r, path, fd, sourceKindOf(path)); });
}

// A file named directly, by its extension.
void readNamedFile(Reading& r, const std::string& path) {
    int fd = platform::openForReading(path);
    if (fd < 0) throw unreadable(path, errno);
    try {
        readFile(r, path, fd, sourceKindOf(path));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

}  // namespace

bool writtenByGlyphsmith(std::string_view bytes) { return writtenByGlyphsmith(inputOf(bytes)); }

StringSourcesRead readStringSources(const std::vector<std::string>& paths, const std::vector<std::string>& outputs,
                                    LetterTally& tally) {
    Reading r{tally, outputs, {}, {}, {}};
    for (const std::string& path : paths) {
        platform::FileKind kind = platform::kindOf(path, true);
        if (kind == platform::FileKind::Missing && (errno == ENOENT || errno == ENOTDIR))
            throw std::runtime_error("the --strings source " + path + " does not exist");
        if (kind == platform::FileKind::Missing) throw unreadable(path, errno);
        if (kind == platform::FileKind::Directory) readFolder(r, path);
        else readNamedFile(r, path);
    }
    r.result.distinct = r.seen.count();
    r.result.conversionLetters = r.conversionLetters.count();
    return std::move(r.result);
}

}  // namespace glyphsmith
