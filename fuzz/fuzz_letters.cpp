// Character text decoding and the letter list builder on arbitrary bytes.
// Input: one flag byte (1 ASCII set, 2 common Han, 4 all Han, 8 and 16 the
// level bits the builder must ignore, 32 and 64 the piece size 1 to 4 for the
// streaming decoder, 128 required for either Han set), then the character text. The Han sets are tens of kilobytes of fixed text; gating
// them keeps most runs on the fuzzed bytes.
// Both functions are compared with a table-driven reading of UTF-8.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "charset/builtin_sets.h"
#include "charset/letter_decoder.h"
#include "charset/letter_list.h"
#include "fuzz_support.h"

using namespace glyphsmith;

namespace {

// Length of the well-formed UTF-8 sequence at `bytes`, from the table of
// valid byte ranges (no decoding involved), or 0 when there is none.
size_t wellFormedLength(const unsigned char* bytes, size_t available) {
    struct Range { unsigned char low, high; };
    struct Form { unsigned char leadLow, leadHigh; size_t length; Range second; };
    static const Form forms[] = {
        {0x00, 0x7F, 1, {0, 0}},       {0xC2, 0xDF, 2, {0x80, 0xBF}}, {0xE0, 0xE0, 3, {0xA0, 0xBF}},
        {0xE1, 0xEC, 3, {0x80, 0xBF}}, {0xED, 0xED, 3, {0x80, 0x9F}}, {0xEE, 0xEF, 3, {0x80, 0xBF}},
        {0xF0, 0xF0, 4, {0x90, 0xBF}}, {0xF1, 0xF3, 4, {0x80, 0xBF}}, {0xF4, 0xF4, 4, {0x80, 0x8F}},
    };
    for (const Form& form : forms) {
        if (bytes[0] < form.leadLow || bytes[0] > form.leadHigh) continue;
        if (available < form.length) return 0;
        if (form.length == 1) return 1;
        if (bytes[1] < form.second.low || bytes[1] > form.second.high) return 0;
        for (size_t i = 2; i < form.length; ++i)
            if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
        return form.length;
    }
    return 0;
}

uint32_t scalarOf(const unsigned char* bytes, size_t length) {
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t value = bytes[0] & leadMask[length];
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (bytes[i] & 0x3Fu);
    return value;
}

DecodedLetters referenceDecode(std::string_view text) {
    DecodedLetters result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t pos = 0;
    while (pos < text.size() && bytes[pos] != 0) {
        size_t length = wellFormedLength(bytes + pos, text.size() - pos);
        if (length == 0) {
            result.valid = false;
            result.errorOffset = pos;
            break;
        }
        uint32_t code = scalarOf(bytes + pos, length);
        if (code > 0xFFFF) {
            if (result.skippedCount++ == 0) result.firstSkipped = code;
        } else {
            result.codes.push_back(static_cast<uint16_t>(code));
        }
        pos += length;
    }
    return result;
}

void checkSameDecoding(const DecodedLetters& got, const DecodedLetters& want) {
    FUZZ_CHECK(got.valid == want.valid);
    if (!want.valid) FUZZ_CHECK(got.errorOffset == want.errorOffset);
    FUZZ_CHECK(got.skippedCount == want.skippedCount);
    if (want.skippedCount > 0) FUZZ_CHECK(got.firstSkipped == want.firstSkipped);
    FUZZ_CHECK(got.codes == want.codes);
}

std::string assembledText(std::string text, uint16_t flags) {
    if (flags & kAsciiSetFlag) text.append(AsciiSetText);
    if (flags & kCommonHanFlag) text.append(CommonHanText);
    else if (flags & kAllHanFlag) text.append(AllHanText);
    return text;
}

void checkLetterList(const std::string& text, uint16_t flags) {
    DecodedLetters want = referenceDecode(assembledText(text, flags));
    int32_t letterNum = 12345;
    std::optional<std::vector<uint16_t>> list = buildLetterList(text, flags, letterNum);
    if (!want.valid) {
        FUZZ_CHECK(letterNum == -2);
        FUZZ_CHECK(!list);
        return;
    }
    if (want.codes.empty()) {
        FUZZ_CHECK(letterNum == 0);
        FUZZ_CHECK(!list);
        return;
    }
    std::vector<uint16_t> expected = want.codes;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](uint16_t c) { return c < 32; }),
                   expected.end());
    FUZZ_CHECK(list.has_value());
    FUZZ_CHECK(*list == expected);
    FUZZ_CHECK(letterNum == static_cast<int32_t>(expected.size()));
}

// The streaming decoder fed `piece` bytes at a time, as a file is read.
DecodedLetters decodeInPieces(std::string_view text, size_t piece) {
    DecodedLetters result;
    Utf8Stream stream;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t pos = 0; pos < text.size(); pos += piece)
        if (!stream.feed(bytes + pos, std::min(piece, text.size() - pos),
                         [&result](uint16_t code) { result.codes.push_back(code); }))
            break;
    stream.finish();
    result.valid = stream.valid;
    result.errorOffset = static_cast<size_t>(stream.errorOffset);
    result.skippedCount = stream.skippedCount;
    result.firstSkipped = stream.firstSkipped;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flagByte = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    checkSameDecoding(decodeLetters(text), referenceDecode(text));
    checkSameDecoding(decodeInPieces(text, 1 + ((flagByte >> 5) & 3)), referenceDecode(text));

    uint16_t flags = 0;
    if (flagByte & 1) flags |= kAsciiSetFlag;
    if ((flagByte & 0x82) == 0x82) flags |= kCommonHanFlag;
    if ((flagByte & 0x84) == 0x84) flags |= kAllHanFlag;
    if (flagByte & 8) flags |= kLevel0Flag;
    if (flagByte & 16) flags |= kLevel1Flag;
    checkLetterList(text, flags);
    return 0;
}
