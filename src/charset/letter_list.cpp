#include "charset/letter_list.h"

#include <algorithm>
#include <cstdio>

#include "charset/builtin_sets.h"
#include "charset/letter_decoder.h"

namespace {

constexpr int32_t kMalformedText = -2;

void appendBuiltinSets(std::string& text, uint16_t flags) {
    if (flags & kAsciiSetFlag) text.append(AsciiSetText);
    // The common set is a subset of the all set, so asking for both adds only the common one.
    if (flags & kCommonHanFlag) text.append(CommonHanText);
    else if (flags & kAllHanFlag) text.append(AllHanText);
}

void reportDecodingProblems(const DecodedLetters& decoded) {
    if (decoded.skippedCount > 0) {
        std::fprintf(stderr,
                     "glyphsmith: warning: skipped %zu %s above U+FFFF (the first is U+%04X); "
                     "the font formats hold 16-bit codes only\n",
                     decoded.skippedCount, decoded.skippedCount == 1 ? "letter" : "letters",
                     static_cast<unsigned>(decoded.firstSkipped));
    }
    if (!decoded.valid) {
        std::fprintf(stderr, "glyphsmith: error: the character text is not valid UTF-8 at byte %zu\n",
                     decoded.errorOffset);
    }
}

// Sorts, drops repeats, then drops the control codes, which sorting has gathered at the front.
void normaliseLetters(std::vector<uint16_t>& codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    codes.erase(codes.begin(), std::lower_bound(codes.begin(), codes.end(), uint16_t{32}));
}

}  // namespace

std::optional<std::vector<uint16_t>> buildLetterList(std::string text, uint16_t flags,
                                                     int32_t& letterNum) {
    appendBuiltinSets(text, flags);
    DecodedLetters decoded = decodeLetters(text);
    std::fflush(stdout);
    reportDecodingProblems(decoded);
    letterNum = decoded.valid ? static_cast<int32_t>(decoded.codes.size()) : kMalformedText;
    std::printf("input letterNum:%d\n", letterNum);
    if (letterNum < 1) {
        std::fflush(stdout);
        return std::nullopt;
    }
    normaliseLetters(decoded.codes);
    letterNum = static_cast<int32_t>(decoded.codes.size());
    std::printf("final letterNum:%d\n", letterNum);
    std::fflush(stdout);
    return std::move(decoded.codes);
}
