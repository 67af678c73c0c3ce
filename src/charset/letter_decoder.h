#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphsmith {

// Decodes standard UTF-8 up to the first zero byte or the end of the text,
// which may arrive in pieces, such as a file read chunk by chunk: a letter may
// be split between two pieces. Overlong forms, surrogates, stray continuation
// bytes, truncated letters and the bytes 0xC0, 0xC1 and 0xF5..0xFF end
// decoding as malformed.
struct Utf8Stream {
    bool ended = false;         // a zero byte, a malformed sequence or finish() ended the text
    bool endedAtZero = false;
    bool valid = true;
    uint64_t errorOffset = 0;   // where the malformed sequence starts
    uint64_t consumed = 0;      // bytes of all pieces before the current one
    unsigned char carried[4] = {0, 0, 0, 0};  // the start of a letter the last piece cut
    size_t carriedLength = 0;

    // Calls onCode(code) for each letter of the piece, in order. Returns
    // false once the text has ended; later pieces are then ignored.
    template <typename OnCode>
    bool feed(const unsigned char* bytes, size_t size, OnCode&& onCode);

    // The text is complete: a letter still cut off is malformed.
    void finish();

  private:
    // Decodes one whole sequence of `length` bytes at `bytes`, which starts
    // at byte `offset` of the text; false when it is malformed.
    template <typename OnCode>
    bool take(const unsigned char* bytes, size_t length, uint64_t offset, OnCode& onCode);
    void fail(uint64_t offset);
};

// The valid sequence at `bytes` (of `size` bytes held): its length, with its
// code in `code`; 0 when it is malformed or cut short. Inline, for the loops
// that decode a whole text.
inline size_t decodeUtf8(const unsigned char* bytes, size_t size, uint32_t& code) {
    unsigned char lead = bytes[0];
    auto follows = [bytes](size_t i) { return (bytes[i] & 0xC0) == 0x80; };
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) {
        if (size < 2 || !follows(1)) return 0;
        code = (uint32_t{lead} & 0x1F) << 6 | (bytes[1] & 0x3Fu);
        return 2;
    }
    if (lead < 0xF0) {
        if (size < 3 || !follows(1) || !follows(2)) return 0;
        code = (uint32_t{lead} & 0x0F) << 12 | (bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu);
        return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? 0 : 3;
    }
    if (lead < 0xF5) {
        if (size < 4 || !follows(1) || !follows(2) || !follows(3)) return 0;
        code = (uint32_t{lead} & 0x07) << 18 | (bytes[1] & 0x3Fu) << 12 | (bytes[2] & 0x3Fu) << 6 | (bytes[3] & 0x3Fu);
        return code < 0x10000 || code > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

// Bytes of the sequence a lead byte starts, 1 for ASCII, 0 when it starts none.
size_t utf8SequenceLength(unsigned char lead);
// The code of a complete sequence of `length` bytes, or -1 when it is malformed.
int32_t utf8SequenceCode(const unsigned char* bytes, size_t length);

template <typename OnCode>
bool Utf8Stream::take(const unsigned char* bytes, size_t length, uint64_t offset, OnCode& onCode) {
    int32_t code = utf8SequenceCode(bytes, length);
    if (code < 0) {
        fail(offset);
        return false;
    }
    onCode(static_cast<uint32_t>(code));
    return true;
}

template <typename OnCode>
bool Utf8Stream::feed(const unsigned char* bytes, size_t size, OnCode&& onCode) {
    if (ended) return false;
    size_t pos = 0;
    if (carriedLength > 0) {
        size_t length = utf8SequenceLength(carried[0]);
        while (carriedLength < length && pos < size) carried[carriedLength++] = bytes[pos++];
        if (carriedLength < length) {
            consumed += size;
            return true;
        }
        if (!take(carried, length, consumed - (length - pos), onCode)) return false;
        carriedLength = 0;
    }
    while (pos < size) {
        unsigned char lead = bytes[pos];
        if (lead < 0x80) {
            if (lead == 0) {
                ended = endedAtZero = true;
                return false;
            }
            onCode(uint32_t{lead});
            ++pos;
            continue;
        }
        size_t length = utf8SequenceLength(lead);
        if (length == 0) {
            fail(consumed + pos);
            return false;
        }
        if (size - pos < length) {  // cut by the piece's end: completed by the next piece
            for (carriedLength = 0; pos < size; ++pos) carried[carriedLength++] = bytes[pos];
            break;
        }
        if (!take(bytes + pos, length, consumed + pos, onCode)) return false;
        pos += length;
    }
    consumed += size;
    return true;
}

}  // namespace glyphsmith
