#pragma once
#include <cstddef>
#include <cstdint>

#include "charset/letter_decoder.h"

namespace glyphsmith {

// The encodings a character text is read in: what editors save.
enum class TextEncoding {
    Undecided,  // fewer bytes seen than the byte-order marks need
    Utf8,       // with or without the byte-order mark EF BB BF
    Utf16LE,    // after the byte-order mark FF FE
    Utf16BE,    // after the byte-order mark FE FF
};

// UTF-16 that arrives in pieces; a letter, or a byte of a code unit, may be
// split between two pieces. A surrogate pair gives a letter above U+FFFF;
// a lone surrogate, or a byte left over at the
// end, is malformed. A zero code unit ends the text, as a zero byte ends UTF-8.
struct Utf16Stream {
    bool bigEndian = false;
    bool ended = false;
    bool endedAtZero = false;
    bool valid = true;
    uint64_t errorOffset = 0;  // where the malformed unit starts
    uint64_t consumed = 0;     // bytes before the current piece; may start past a byte-order mark

    template <typename OnCode>
    bool feed(const unsigned char* bytes, size_t size, OnCode&& onCode);

    // The text is complete: a unit still cut off, or a high surrogate still
    // waiting for its pair, is malformed.
    void finish();

  private:
    unsigned char oddByte = 0;
    bool hasOddByte = false;
    uint16_t highSurrogate = 0;  // 0: none waiting
    uint64_t highOffset = 0;

    template <typename OnCode>
    bool take(uint16_t unit, uint64_t offset, OnCode& onCode);
    void fail(uint64_t offset);
};

// A character text as an editor saved it: UTF-8, with or without its
// byte-order mark, or UTF-16 after its byte-order mark. The mark is no
// letter; the first bytes decide the encoding, the rest is decoded as it
// arrives. Offsets count the bytes of the whole text, the mark included.
struct CharacterTextStream {
    TextEncoding encoding = TextEncoding::Undecided;
    bool ended = false;
    bool valid = true;
    uint64_t errorOffset = 0;
    uint64_t errorLine = 0;  // the line of the malformed sequence, from 1, when not valid

    // Calls onCode(code) for each letter, in order; false once the text
    // has ended (and the sample below is complete).
    template <typename OnCode>
    bool feed(const unsigned char* bytes, size_t size, OnCode&& onCode);
    void finish();

    // Read as UTF-8 (no mark), the text failed or ended at a zero byte among
    // its first bytes, and those read as UTF-16 units of one byte order are
    // all ASCII, CJK or full-width letters: UTF-16 saved without its mark.
    // Which order, when it does.
    bool looksLikeUtf16WithoutMark(bool& bigEndian) const;

  private:
    static constexpr size_t kSampleBytes = 32;
    unsigned char sample[kSampleBytes] = {};  // the text's first bytes, as they came
    size_t sampleLength = 0;

    // A zero in the first or second byte ended the text, as ASCII saved as
    // UTF-16 does, or a byte that is not UTF-8 did: the sample is read on to
    // tell UTF-16 (32 bytes at most).
    bool wantsSample() const {
        bool zeroFirst = utf8.endedAtZero && (sample[0] == 0 || (sampleLength >= 2 && sample[1] == 0));
        return ended && encoding == TextEncoding::Utf8 && sampleLength < kSampleBytes && (zeroFirst || !utf8.valid);
    }
    unsigned char head[3] = {0, 0, 0};  // the first bytes, until they decide the encoding
    size_t headLength = 0;
    uint64_t lineFeeds = 0;
    Utf8Stream utf8;
    Utf16Stream utf16;

    // Picks the encoding from the held bytes when they are enough, or when
    // `complete` says no more will come; returns the bytes to decode after the mark.
    bool decide(bool complete, size_t& markLength);
    template <typename OnCode>
    bool decode(const unsigned char* bytes, size_t size, OnCode& onCode);
    void takeResults();
};

template <typename OnCode>
bool Utf16Stream::take(uint16_t unit, uint64_t offset, OnCode& onCode) {
    if (highSurrogate != 0) {
        if (unit < 0xDC00 || unit > 0xDFFF) {
            fail(highOffset);
            return false;
        }
        uint32_t code = 0x10000 + ((uint32_t{highSurrogate} - 0xD800) << 10) + (unit - 0xDC00u);
        highSurrogate = 0;
        onCode(code);
        return true;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate = unit;
        highOffset = offset;
        return true;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        fail(offset);
        return false;
    }
    if (unit == 0) {
        ended = endedAtZero = true;
        return false;
    }
    onCode(uint32_t{unit});
    return true;
}

template <typename OnCode>
bool Utf16Stream::feed(const unsigned char* bytes, size_t size, OnCode&& onCode) {
    if (ended) return false;
    size_t pos = 0;
    auto unitOf = [this](unsigned char first, unsigned char second) {
        return static_cast<uint16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    if (hasOddByte && size > 0) {
        hasOddByte = false;
        if (!take(unitOf(oddByte, bytes[0]), consumed - 1, onCode)) return false;
        pos = 1;
    }
    for (; pos + 1 < size; pos += 2)
        if (!take(unitOf(bytes[pos], bytes[pos + 1]), consumed + pos, onCode)) return false;
    if (pos < size) {
        oddByte = bytes[pos];
        hasOddByte = true;
    }
    consumed += size;
    return true;
}

template <typename OnCode>
bool CharacterTextStream::decode(const unsigned char* bytes, size_t size, OnCode& onCode) {
    auto counted = [this, &onCode](uint32_t code) {
        if (code == '\n') ++lineFeeds;
        onCode(code);
    };
    bool more = encoding == TextEncoding::Utf8 ? utf8.feed(bytes, size, counted) : utf16.feed(bytes, size, counted);
    takeResults();
    return more;
}

template <typename OnCode>
bool CharacterTextStream::feed(const unsigned char* bytes, size_t size, OnCode&& onCode) {
    for (size_t i = 0; i < size && sampleLength < kSampleBytes; ++i) sample[sampleLength++] = bytes[i];
    if (ended) return wantsSample();
    size_t pos = 0;
    size_t markLength = 0;
    while (encoding == TextEncoding::Undecided && pos < size) {
        head[headLength++] = bytes[pos++];
        if (decide(false, markLength) && headLength > markLength &&
            !decode(head + markLength, headLength - markLength, onCode))
            return wantsSample();
    }
    if (encoding == TextEncoding::Undecided) return true;
    return decode(bytes + pos, size - pos, onCode) || wantsSample();
}

}  // namespace glyphsmith
