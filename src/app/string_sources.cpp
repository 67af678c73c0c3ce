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
    bool separated = !folder.empty() && std::strchr(platform::kPathSeparators, folder.back()) != nullptr;
    return separated ? folder + name : folder + "/" + name;
}

struct Reading {
    LetterTally& tally;
    const std::vector<std::string>& outputs;
    StringSourcesRead result;
    std::bitset<65536> seen;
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

void readFile(Reading& r, const std::string& path, SourceKind kind) {
    for (const std::string& output : r.outputs) {
        if (platform::sameFile(path, output)) {
            ++r.result.passedOver;
            return;
        }
    }
    std::string bytes = fileBytes(path);
    if (writtenByGlyphsmith(bytes)) {
        ++r.result.passedOver;
        return;
    }
    if (uint64_t line = firstMalformedLine(bytes); line != 0)
        throw std::runtime_error("the --strings source " + path + " is not valid UTF-8 at line " + std::to_string(line) +
                                 "; save it as UTF-8 and run again");
    auto file = static_cast<uint32_t>(r.result.origins.files.size());
    r.result.origins.files.push_back(path);
    LetterFound found{[&r, file](uint32_t code, uint64_t line) {
                          r.tally.addLetter(code);
                          if (code < 0x20) return;  // a control code, dropped as everywhere
                          r.result.origins.note(code, file, line);
                          ++r.result.letters;
                          if (code <= 0xFFFF) r.seen.set(code);
                      },
                      [&r, file](const PrintfConversion& conversion, uint64_t line) {
                          takeConversion(r, file, conversion, line);
                      }};
    findSourceLetters(kind, bytes, found);
}

void readFolder(Reading& r, const std::string& folder) {
    for (const std::string& name : folderEntries(folder)) {
        std::string path = joinedPath(folder, name);
        platform::FileKind kind = platform::kindOf(path, false);
        if (kind == platform::FileKind::Directory) readFolder(r, path);
        else if (kind == platform::FileKind::Regular && sourceKindOf(name) != SourceKind::Other)
            readFile(r, path, sourceKindOf(name));
    }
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
        else readFile(r, path, sourceKindOf(path));
    }
    r.result.distinct = r.seen.count();
    r.result.conversionLetters = r.conversionLetters.count();
    return std::move(r.result);
}

}  // namespace glyphsmith
