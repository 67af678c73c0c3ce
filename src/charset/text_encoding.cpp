#include "charset/text_encoding.h"

#include <cstring>
#include <initializer_list>

namespace glyphsmith {

void Utf16Stream::fail(uint64_t offset) {
    ended = true;
    valid = false;
    errorOffset = offset;
}

void Utf16Stream::finish() {
    // A waiting surrogate starts before any odd byte, so it is reported first: after FF FE, the
    // bytes 3D D8 00 fail at offset 2, not 4.
    if (!ended && highSurrogate != 0) fail(highOffset);
    else if (!ended && hasOddByte) fail(consumed - 1);
    ended = true;
}

namespace {

struct ByteOrderMark {
    unsigned char bytes[3];
    size_t length;
    TextEncoding encoding;
};

const ByteOrderMark kMarks[] = {
    {{0xEF, 0xBB, 0xBF}, 3, TextEncoding::Utf8},
    {{0xFF, 0xFE, 0}, 2, TextEncoding::Utf16LE},
    {{0xFE, 0xFF, 0}, 2, TextEncoding::Utf16BE},
};

}  // namespace

bool CharacterTextStream::decide(bool complete, size_t& markLength) {
    const ByteOrderMark* chosen = nullptr;
    for (const ByteOrderMark& mark : kMarks) {
        // A lone FF may still become FF FE, so the choice waits, while 'A' starts no mark and
        // settles on UTF-8 at once. With `complete` set, a partial mark is ordinary text.
        if (headLength >= mark.length && std::memcmp(head, mark.bytes, mark.length) == 0) chosen = &mark;
        else if (!complete && headLength < mark.length && std::memcmp(head, mark.bytes, headLength) == 0) return false;
    }
    markLength = chosen ? chosen->length : 0;
    encoding = chosen ? chosen->encoding : TextEncoding::Utf8;
    utf8.consumed = utf16.consumed = markLength;
    utf16.bigEndian = encoding == TextEncoding::Utf16BE;
    return true;
}

namespace {

bool plausibleLetter(uint32_t unit) {
    return unit == '\t' || unit == '\n' || unit == '\r' || (unit >= 0x20 && unit <= 0x7E) ||
           (unit >= 0x3000 && unit <= 0x303F) || (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

// What the first units tell read in one byte order: whether every one is a
// letter a UTF-16 text plausibly holds, and the tells of UTF-16 that a text in
// an 8-bit encoding (Latin-1, GBK) does not give.
struct UnitTells {
    bool plausible = true;
    bool firstIsAscii = false;  // its high byte is zero
    size_t asciiUnits = 0;
    size_t highLowBytes = 0;    // units whose low byte is 0x80 or more, as CJK letters' are half the time
};

UnitTells tellsOf(const unsigned char* bytes, size_t units, bool bigEndian) {
    UnitTells tells;
    for (size_t i = 0; i < units; ++i) {
        unsigned high = bigEndian ? bytes[2 * i] : bytes[2 * i + 1];
        unsigned low = bigEndian ? bytes[2 * i + 1] : bytes[2 * i];
        if (!plausibleLetter(high << 8 | low)) tells.plausible = false;
        if (high == 0) ++tells.asciiUnits;
        if (low >= 0x80) ++tells.highLowBytes;
    }
    tells.firstIsAscii = units > 0 && (bigEndian ? bytes[0] : bytes[1]) == 0;
    return tells;
}

}  // namespace

// A zero byte in the second place ends a UTF-8 reading of "A\0B\0"; CJK
// UTF-16 fails it at once. Either way the sample must read as UTF-16 letters,
// and carry a tell that 8-bit text lacks (a zero high byte, or many low bytes
// of 0x80 and up), so "café" in Latin-1 is still named as not UTF-8.
bool CharacterTextStream::looksLikeUtf16WithoutMark(bool& bigEndian) const {
    if (encoding != TextEncoding::Utf8 || (sampleLength >= 3 && std::memcmp(sample, kMarks[0].bytes, 3) == 0)) return false;
    size_t units = sampleLength / 2;
    bool failedEarly = !valid && errorOffset < sampleLength;
    bool endedEarly = utf8.endedAtZero && std::memchr(sample, 0, sampleLength) != nullptr;
    if (units < 2 || !(failedEarly || endedEarly)) return false;
    for (bool big : {false, true}) {
        UnitTells tells = tellsOf(sample, units, big);
        if (!tells.plausible) continue;
        bool utf16 = endedEarly ? tells.firstIsAscii
                                : tells.asciiUnits > 0 || (units >= 4 && tells.highLowBytes * 4 >= units);
        if (utf16) {
            bigEndian = big;
            return true;
        }
    }
    return false;
}

void CharacterTextStream::takeResults() {
    bool isUtf8 = encoding == TextEncoding::Utf8;
    ended = isUtf8 ? utf8.ended : utf16.ended;
    valid = isUtf8 ? utf8.valid : utf16.valid;
    errorOffset = isUtf8 ? utf8.errorOffset : utf16.errorOffset;
    if (!valid) errorLine = lineFeeds + 1;
}

void CharacterTextStream::finish() {
    if (encoding == TextEncoding::Undecided) {
        size_t markLength = 0;
        decide(true, markLength);
        auto ignore = [](uint32_t) {};
        // Too short for a mark: the held bytes are UTF-8 and at most two, never a letter.
        if (headLength > markLength) decode(head + markLength, headLength - markLength, ignore);
    }
    if (encoding == TextEncoding::Utf8) utf8.finish();
    else utf16.finish();
    takeResults();
    ended = true;
}

}  // namespace glyphsmith
