#include "charset/letter_decoder.h"

namespace {

struct LeadByte {
    size_t length;     // bytes in the whole sequence, 0 when the byte cannot start one
    uint32_t bits;     // the code bits the lead byte carries
    uint32_t minimum;  // smallest code this length may encode; below it is overlong
};

LeadByte classifyLead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, b & 0x1Fu, 0x80};
    if (b >= 0xE0 && b <= 0xEF) return {3, b & 0x0Fu, 0x800};
    if (b >= 0xF0 && b <= 0xF4) return {4, b & 0x07u, 0x10000};
    return {0, 0, 0};
}

bool isSurrogate(uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Decodes the multi-byte sequence at `pos`; returns false when it is malformed.
bool decodeSequence(const unsigned char* bytes, size_t size, size_t pos, LeadByte lead,
                    uint32_t& code) {
    if (lead.length == 0 || size - pos < lead.length) return false;
    code = lead.bits;
    for (size_t i = 1; i < lead.length; ++i) {
        unsigned char next = bytes[pos + i];
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3Fu);
    }
    return code >= lead.minimum && code <= 0x10FFFF && !isSurrogate(code);
}

}  // namespace

DecodedLetters decodeLetters(std::string_view text) {
    DecodedLetters result;
    result.codes.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t pos = 0;
    while (pos < size && bytes[pos] != 0) {
        if (bytes[pos] < 0x80) {
            result.codes.push_back(bytes[pos]);
            ++pos;
            continue;
        }
        LeadByte lead = classifyLead(bytes[pos]);
        uint32_t code = 0;
        if (!decodeSequence(bytes, size, pos, lead, code)) {
            result.valid = false;
            result.errorOffset = pos;
            break;
        }
        if (code > 0xFFFF) {
            if (result.skippedCount++ == 0) result.firstSkipped = code;
        } else {
            result.codes.push_back(static_cast<uint16_t>(code));
        }
        pos += lead.length;
    }
    return result;
}
