/*
 * Holds back the first bytes of a text until they settle its encoding, then lets one of two
 * decoders do the rest. That decoder's state is copied out after each piece, so callers read the
 * same fields for either encoding. finish must follow the last piece, because only then is a
 * cut-off letter known to be malformed.
 */
#include "charset/text_encoding.h"

#include <cstring>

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

void CharacterTextStream::takeResults() {
    bool isUtf8 = encoding == TextEncoding::Utf8;
    ended = isUtf8 ? utf8.ended : utf16.ended;
    valid = isUtf8 ? utf8.valid : utf16.valid;
    errorOffset = isUtf8 ? utf8.errorOffset : utf16.errorOffset;
    skippedCount = isUtf8 ? utf8.skippedCount : utf16.skippedCount;
    firstSkipped = isUtf8 ? utf8.firstSkipped : utf16.firstSkipped;
    if (!valid) errorLine = lineFeeds + 1;
}

void CharacterTextStream::finish() {
    if (encoding == TextEncoding::Undecided) {
        size_t markLength = 0;
        decide(true, markLength);
        auto ignore = [](uint16_t) {};
        // Too short for a mark: the held bytes are UTF-8 and at most two, never a letter.
        if (headLength > markLength) decode(head + markLength, headLength - markLength, ignore);
    }
    if (encoding == TextEncoding::Utf8) utf8.finish();
    else utf16.finish();
    takeResults();
    ended = true;
}

}  // namespace glyphsmith
