/*
 * Turns integers into text by repeated division or shifting: figures gather lowest first in a
 * small local buffer, then go to the string in reverse. Bytes of an initialiser skip that and come
 * from a table of 256 ready texts.
 */
#include "writers/number_text.h"

#include <array>

namespace glyphsmith {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

struct ByteLiterals {
    std::array<std::array<char, kByteLiteralLength>, 256> text{};
    constexpr ByteLiterals() {
        for (size_t value = 0; value < 256; ++value) {
            std::array<char, kByteLiteralLength>& literal = text[value];
            literal[0] = '0';
            literal[1] = 'x';
            literal[2] = kDigits[value >> 4];
            literal[3] = kDigits[value & 15];
            literal[4] = ',';
            literal[5] = ' ';
        }
    }
};

}  // namespace

void appendDecimal(std::string& out, int64_t value) {
    char digits[24];
    int count = 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart; its magnitude,
    // 2^63, has 19 figures and fits the buffer.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += '-';
    while (count > 0) out += digits[--count];
}

void appendHex(std::string& out, uint64_t value, int minDigits) {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = kDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    // Pads only and never cuts: 0x1f600 with minDigits 4 keeps its five figures.
    for (int pad = count; pad < minDigits; ++pad) out += '0';
    while (count > 0) out += digits[--count];
}

std::string hex4(uint32_t value) {
    std::string text;
    appendHex(text, value, 4);
    return text;
}

std::string hex8(uint32_t value) {
    std::string text;
    appendHex(text, value, 8);
    return text;
}

// Made by the compiler, so a literal is one table read, not a guarded static's.
constexpr ByteLiterals kByteLiterals;

// No zero byte ends the text, so read exactly kByteLiteralLength characters.
const char* byteLiteral(uint8_t value) { return kByteLiterals.text[value].data(); }

}  // namespace glyphsmith
