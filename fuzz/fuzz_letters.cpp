// Character text decoding and the letter list builder on arbitrary bytes.
// Input: one flag byte (1 ASCII set, 2 common Han, 4 all Han, 128 required
// for either Han set, 8 a --symbols text follows, 16 code ranges follow, 32
// and 64 the piece size 1 to 4 for the streaming decoder and the tally); then,
// with 8, a length byte and that many bytes of symbols (zero bytes dropped, as
// no argument holds one); with 16, a count byte and up to 7 ranges of 5 bytes
// (the first code, 24 bits, and a span, 16 bits); then the character text.
// The Han sets are tens of kilobytes of fixed text; gating them keeps most
// runs on the fuzzed bytes.
// Both functions are compared with a table-driven reading of UTF-8, a plain
// reading of UTF-16 for a text that starts with its byte-order mark, and a
// plain merge of the sources.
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

// What a decoding gave: the letters up to an error, and where it is.
struct DecodedLetters {
    std::vector<uint32_t> codes;
    bool valid = true;
    size_t errorOffset = 0;
};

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
        result.codes.push_back(scalarOf(bytes + pos, length));
        pos += length;
    }
    return result;
}

// UTF-16 after its byte-order mark, unit by unit: a high surrogate takes the
// next unit if it is a low one, anything else is a lone surrogate.
DecodedLetters referenceUtf16(std::string_view text, bool bigEndian) {
    DecodedLetters result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    auto unitAt = [&](size_t pos) {
        return bigEndian ? (bytes[pos] << 8 | bytes[pos + 1]) : (bytes[pos + 1] << 8 | bytes[pos]);
    };
    auto fail = [&result](size_t pos) {
        result.valid = false;
        result.errorOffset = pos;
    };
    for (size_t pos = 0; pos < text.size(); pos += 2) {
        if (pos + 1 == text.size()) { fail(pos); break; }
        uint32_t unit = static_cast<uint32_t>(unitAt(pos));
        if (unit == 0) break;
        if (unit >= 0xDC00 && unit <= 0xDFFF) { fail(pos); break; }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (pos + 3 >= text.size()) { fail(pos); break; }
            uint32_t low = static_cast<uint32_t>(unitAt(pos + 2));
            if (low < 0xDC00 || low > 0xDFFF) { fail(pos); break; }
            result.codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            pos += 2;
            continue;
        }
        result.codes.push_back(unit);
    }
    return result;
}

// The -i text: a leading byte-order mark picks UTF-8 or UTF-16 and is no
// letter; offsets count it.
DecodedLetters referenceCharacterText(std::string_view text) {
    size_t mark = 0;
    DecodedLetters result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        mark = 3;
        result = referenceDecode(text.substr(3));
    } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        mark = 2;
        result = referenceUtf16(text.substr(2), text[0] == '\xFE');
    } else {
        result = referenceDecode(text);
    }
    if (!result.valid) result.errorOffset += mark;
    return result;
}

void checkSameDecoding(const DecodedLetters& got, const DecodedLetters& want) {
    FUZZ_CHECK(got.valid == want.valid);
    if (!want.valid) FUZZ_CHECK(got.errorOffset == want.errorOffset);
    FUZZ_CHECK(got.codes == want.codes);
}

struct FuzzedSources {
    LetterSources sources;
    std::string text;
    size_t piece = 1;
};

FuzzedSources sourcesOf(const uint8_t* data, size_t size) {
    InputReader in{data, size};
    FuzzedSources f;
    const uint8_t flags = in.byte();
    f.sources.ascii = flags & 1;
    f.sources.commonHan = (flags & 0x82) == 0x82;
    f.sources.allHan = (flags & 0x84) == 0x84;
    f.piece = 1 + ((flags >> 5) & 3);
    if (flags & 8) {
        for (size_t length = in.byte(); length > 0 && in.restSize() > 0; --length)
            if (uint8_t byte = in.byte()) f.sources.symbols.push_back(static_cast<char>(byte));
    }
    if (flags & 16) {
        for (size_t count = in.byte() % 8; count > 0 && in.restSize() > 0; --count) {
            uint32_t first = in.u16() | static_cast<uint32_t>(in.byte()) << 16;
            first %= 0x110000;
            uint32_t span = in.u16();
            f.sources.ranges.push_back(CodeRange{first, std::min<uint32_t>(first + span, 0x10FFFF)});
        }
    }
    f.text.assign(reinterpret_cast<const char*>(in.rest()), in.restSize());
    return f;
}

// What the builder must return, merged directly from the reference decodings.
LetterList expectedList(const FuzzedSources& f) {
    LetterList want;
    DecodedLetters text = referenceCharacterText(f.text);
    if (!text.valid) {
        want.malformed = true;
        want.errorOffset = text.errorOffset;
        want.errorLine = 1 + static_cast<uint64_t>(std::count(text.codes.begin(), text.codes.end(), uint32_t{'\n'}));
        return want;
    }
    DecodedLetters symbols = referenceDecode(f.sources.symbols);
    if (!symbols.valid) {
        want.malformed = want.malformedSymbols = true;
        want.errorOffset = symbols.errorOffset;
        return want;
    }
    std::vector<uint32_t> all = text.codes;
    all.insert(all.end(), symbols.codes.begin(), symbols.codes.end());
    auto addSet = [&all](std::string_view set) {
        std::vector<uint32_t> codes = referenceDecode(set).codes;
        all.insert(all.end(), codes.begin(), codes.end());
    };
    if (f.sources.ascii) addSet(AsciiSetText);
    if (f.sources.commonHan) addSet(CommonHanText);
    else if (f.sources.allHan) addSet(AllHanText);
    want.inputLetters = static_cast<int64_t>(all.size());
    std::vector<bool> seen(0x110000, false);
    for (uint32_t code : all) seen[code] = true;
    for (const CodeRange& range : f.sources.ranges) {
        for (uint32_t code = range.first; code <= range.last; ++code) seen[code] = true;
        want.inputLetters += range.last - range.first + 1;
    }
    for (uint32_t code = 32; code < 0x110000; ++code)
        if (seen[code]) want.codes.push_back(code);
    return want;
}

void checkLetterList(const FuzzedSources& f) {
    LetterTally tally;
    for (size_t pos = 0; pos < f.text.size(); pos += f.piece)
        if (!tally.add(f.text.data() + pos, std::min(f.piece, f.text.size() - pos))) break;
    LetterList got = buildLetterList(tally, f.sources);
    if (got.looksUtf16) {  // told from a sample, not decoded: UTF-16 without its mark is refused whole
        FUZZ_CHECK(got.malformed && got.codes.empty());
        FUZZ_CHECK(f.text.substr(0, 2) != "\xFF\xFE" && f.text.substr(0, 2) != "\xFE\xFF" &&
                   f.text.substr(0, 3) != "\xEF\xBB\xBF");
        return;
    }
    LetterList want = expectedList(f);
    FUZZ_CHECK(got.malformed == want.malformed);
    FUZZ_CHECK(got.malformedSymbols == want.malformedSymbols);
    if (want.malformed) {
        FUZZ_CHECK(got.errorOffset == want.errorOffset);
        if (!want.malformedSymbols) FUZZ_CHECK(got.errorLine == want.errorLine);
        FUZZ_CHECK(got.codes.empty());
    } else {
        FUZZ_CHECK(got.inputLetters == want.inputLetters);
        FUZZ_CHECK(got.codes == want.codes);
    }
}

// The streaming decoder fed `piece` bytes at a time, as a file is read.
DecodedLetters decodeInPieces(std::string_view text, size_t piece) {
    DecodedLetters result;
    Utf8Stream stream;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t pos = 0; pos < text.size(); pos += piece)
        if (!stream.feed(bytes + pos, std::min(piece, text.size() - pos),
                         [&result](uint32_t code) { result.codes.push_back(code); }))
            break;
    stream.finish();
    result.valid = stream.valid;
    result.errorOffset = static_cast<size_t>(stream.errorOffset);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FuzzedSources f = sourcesOf(data, size);
    checkSameDecoding(decodeInPieces(f.text, f.text.size()), referenceDecode(f.text));  // the whole text at once
    checkSameDecoding(decodeInPieces(f.text, f.piece), referenceDecode(f.text));
    checkLetterList(f);
    return 0;
}
