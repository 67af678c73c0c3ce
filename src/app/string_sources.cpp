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
#include "charset/source_kinds.h"
#include "charset/source_letters.h"

namespace glyphsmith {

namespace {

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

void readFile(Reading& r, const std::string& path, int fd, SourceKind kind) {
    for (const std::string& output : r.outputs) {
        if (platform::sameFile(path, output)) {
            ++r.result.passedOver;
            return;
        }
    }
    std::string bytes = fileBytes(path, fd);
    if (writtenByGlyphsmith(bytes)) {
        ++r.result.passedOver;
        return;
    }
    if (uint64_t line = firstMalformedLine(bytes); line != 0)
        throw std::runtime_error("the --strings source " + path + " is not valid UTF-8 at line " + std::to_string(line) +
                                 "; save it as UTF-8 and run again");
    auto file = static_cast<uint32_t>(r.result.origins.files.size());
    r.result.origins.files.push_back(path);
    LettersFound found{[&r, file](const FoundLetter* letters, size_t count) {
                           r.tally.addLetters(letters, count);
                           int64_t counted = 0;  // counted here, so the loop keeps it in a register
                           for (size_t i = 0; i < count; ++i) {
                               uint32_t code = letters[i].code;
                               if (code < 0x20) continue;  // a control code, dropped as everywhere
                               ++counted;
                               if (r.seen.test(code)) continue;  // its first place is known already
                               r.seen.set(code);
                               r.result.origins.note(code, file, letters[i].line);
                           }
                           r.result.letters += counted;
                       },
                       [&r, file](const PrintfConversion& conversion, uint64_t line) {
                           takeConversion(r, file, conversion, line);
                       }};
    findSourceLetterRuns(kind, bytes, found);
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

// The first bytes of every C file glyphsmith writes, and its bitmap lookup's
// first line, which no other program writes (the writers' fixed C text).
constexpr std::string_view kGeneratedHead =
    "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n";
constexpr std::string_view kGeneratedLookup =
    "static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {";

bool writtenByGlyphsmith(std::string_view bytes) {
    return bytes.substr(0, kGeneratedHead.size()) == kGeneratedHead && bytes.find(kGeneratedLookup) != std::string_view::npos;
}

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
