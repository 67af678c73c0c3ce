#include "charset/source_letters.h"

#include "charset/letter_decoder.h"

namespace glyphsmith {

void StringText::addByte(unsigned char byte, uint64_t line) {
    bytes.push_back(static_cast<char>(byte));
    lines.push_back(line);
}

void StringText::addCode(uint32_t code, uint64_t line) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    if (code < 0x80) {
        addByte(static_cast<unsigned char>(code), line);
    } else if (code < 0x800) {
        addByte(static_cast<unsigned char>(0xC0 | (code >> 6)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    } else if (code < 0x10000) {
        addByte(static_cast<unsigned char>(0xE0 | (code >> 12)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    } else {
        addByte(static_cast<unsigned char>(0xF0 | (code >> 18)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    }
}

void StringText::flush(const LetterFound& found) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t pos = 0; pos < bytes.size();) {
        size_t length = utf8SequenceLength(text[pos]);
        int32_t code = length > 0 && pos + length <= bytes.size() ? utf8SequenceCode(text + pos, length) : -1;
        if (code < 0) {
            ++pos;  // a byte of no letter
            continue;
        }
        found(static_cast<uint32_t>(code), lines[pos]);
        pos += length;
    }
    if (found.conversion)
        findPrintfConversions(bytes, [this, &found](const PrintfConversion& conversion, size_t offset) {
            found.conversion(conversion, lines[offset]);
        });
    clear();
}

void StringText::clear() {
    bytes.clear();
    lines.clear();
}

uint64_t firstMalformedLine(std::string_view bytes) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t line = 1;
    for (size_t pos = 0; pos < bytes.size();) {
        if (text[pos] == '\n') ++line;
        size_t length = utf8SequenceLength(text[pos]);
        if (length == 0 || pos + length > bytes.size() || utf8SequenceCode(text + pos, length) < 0) return line;
        pos += length;
    }
    return 0;
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

}  // namespace glyphsmith
