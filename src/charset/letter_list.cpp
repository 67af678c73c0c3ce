#include "charset/letter_list.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "charset/builtin_sets.h"

namespace glyphsmith {

namespace {

void addBuiltinSets(LetterTally& tally, uint16_t flags) {
    auto add = [&tally](std::string_view set) {
        LetterTally part;
        part.add(set.data(), set.size());
        tally.seen |= part.seen;
        tally.letters += part.letters;
    };
    if (flags & kAsciiSetFlag) add(AsciiSetText);
    // The common set is a subset of the all set, so asking for both adds only the common one.
    if (flags & kCommonHanFlag) add(CommonHanText);
    else if (flags & kAllHanFlag) add(AllHanText);
}

void reportDecodingProblems(const Utf8Stream& stream) {
    if (stream.skippedCount > 0) {
        std::fprintf(stderr,
                     "glyphsmith: warning: skipped %zu %s above U+FFFF (the first is U+%04X); "
                     "the font formats hold 16-bit codes only\n",
                     stream.skippedCount, stream.skippedCount == 1 ? "letter" : "letters",
                     static_cast<unsigned>(stream.firstSkipped));
    }
    if (!stream.valid) {
        std::fprintf(stderr, "glyphsmith: error: the character text is not valid UTF-8 at byte %llu\n",
                     static_cast<unsigned long long>(stream.errorOffset));
    }
}

int32_t countLine(int64_t letters) {
    return static_cast<int32_t>(std::min<int64_t>(letters, std::numeric_limits<int32_t>::max()));
}

// Control codes (below 32) are counted on the first line but never converted.
std::vector<uint16_t> listFrom(const std::bitset<65536>& seen) {
    std::vector<uint16_t> codes;
    codes.reserve(seen.count());
    for (uint32_t code = 32; code < seen.size(); ++code)
        if (seen.test(code)) codes.push_back(static_cast<uint16_t>(code));
    return codes;
}

std::vector<uint16_t> preparedLetters(const std::string& text) {
    LetterTally tally;
    tally.add(text.data(), text.size());
    return listFrom(tally.seen);
}

}  // namespace

std::optional<std::vector<uint16_t>> finishLetterList(const LetterTally& text, uint16_t flags,
                                                      int32_t& letterNum) {
    LetterTally tally = text;
    tally.finish();
    if (tally.stream.valid && !tally.stream.endedAtZero) addBuiltinSets(tally, flags);
    std::fflush(stdout);
    reportDecodingProblems(tally.stream);
    letterNum = tally.stream.valid ? countLine(tally.letters) : kMalformedTextCount;
    std::printf("input letterNum:%d\n", letterNum);
    if (letterNum < 1) {
        std::fflush(stdout);
        return std::nullopt;
    }
    std::vector<uint16_t> codes = listFrom(tally.seen);
    letterNum = static_cast<int32_t>(codes.size());
    std::printf("final letterNum:%d\n", letterNum);
    std::fflush(stdout);
    return codes;
}

std::optional<std::vector<uint16_t>> buildLetterList(std::string text, uint16_t flags,
                                                     int32_t& letterNum) {
    if (flags & kPreparedListFlag) {
        std::vector<uint16_t> codes = preparedLetters(text);
        letterNum = static_cast<int32_t>(codes.size());
        if (codes.empty()) return std::nullopt;
        return codes;
    }
    LetterTally tally;
    tally.add(text.data(), text.size());
    return finishLetterList(tally, flags, letterNum);
}

std::string preparedListText(const std::vector<uint16_t>& letters) {
    std::string text;
    text.reserve(letters.size() * 3);
    for (uint16_t code : letters) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

}  // namespace glyphsmith
