#include "charset/letter_decoder.h"

namespace glyphsmith {

namespace {

struct LeadByte {
    size_t length;     // bytes in the whole sequence, 0 when the byte cannot start one
    uint32_t bits;     // the code bits the lead byte carries
    uint32_t minimum;  // smallest code this length may encode; below it is overlong
};

LeadByte classifyLead(unsigned char b) {
    if (b < 0x80) return {1, b, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, b & 0x1Fu, 0x80};
    if (b >= 0xE0 && b <= 0xEF) return {3, b & 0x0Fu, 0x800};
    if (b >= 0xF0 && b <= 0xF4) return {4, b & 0x07u, 0x10000};
    return {0, 0, 0};
}

bool isSurrogate(uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

size_t utf8SequenceLength(unsigned char lead) { return classifyLead(lead).length; }

int32_t utf8SequenceCode(const unsigned char* bytes, size_t length) {
    LeadByte lead = classifyLead(bytes[0]);
    if (lead.length == 0 || lead.length != length) return -1;
    uint32_t code = lead.bits;
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return -1;
        code = (code << 6) | (bytes[i] & 0x3Fu);
    }
    if (code < lead.minimum || code > 0x10FFFF || isSurrogate(code)) return -1;
    return static_cast<int32_t>(code);
}

void Utf8Stream::fail(uint64_t offset) {
    ended = true;
    valid = false;
    errorOffset = offset;
}

void Utf8Stream::finish() {
    if (!ended && carriedLength > 0) fail(consumed - carriedLength);
    ended = true;
}

}  // namespace glyphsmith
