#include "charset/printf_conversions.h"

#include <cstring>

namespace glyphsmith {

namespace {

constexpr char kDigits[] = "0123456789";

// The letters a conversion prints, its flags included ("+" and " " add a
// sign or a blank to a number, "#" the 0x of hex).
std::string lettersOf(char conversion, std::string_view flags) {
    auto has = [flags](char flag) { return flags.find(flag) != std::string_view::npos; };
    std::string letters;
    switch (conversion) {
        case 'd': case 'i': case 'u': letters = std::string(kDigits) + "-"; break;
        case 'o': letters = "01234567"; break;
        case 'x': letters = std::string(kDigits) + "abcdef" + (has('#') ? "x" : ""); break;
        case 'X': letters = std::string(kDigits) + "ABCDEF" + (has('#') ? "X" : ""); break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': letters = std::string(kDigits) + "-.+eE"; break;
        case 'a': letters = std::string(kDigits) + "abcdefxp-.+"; break;
        case 'A': letters = std::string(kDigits) + "ABCDEFXP-.+"; break;
        case 'p': letters = std::string(kDigits) + "abcdefx"; break;
        default: return {};
    }
    bool signedNumber = std::strchr("dieEfFgGaA", conversion) != nullptr;
    if (signedNumber && has('+') && letters.find('+') == std::string::npos) letters += '+';
    if (signedNumber && has(' ')) letters += ' ';
    return letters;
}

bool isLengthModifier(char c) { return std::strchr("hlLqjzt", c) != nullptr; }

constexpr char kFlags[] = "-+ #0'";

bool isFlag(char c) { return std::strchr(kFlags, c) != nullptr; }  // a zero byte counts, as strchr finds the end
bool isCount(char c) { return c == '*' || (c >= '0' && c <= '9'); }

}  // namespace

void PrintfScanner::open(uint64_t at) {
    state = State::Flags;
    justOpened = true;
    flags = 0;
    openedAt = at;
}

// The grammar: '%', flags, a width, '.' and a precision, length modifiers,
// then the conversion's letter. A byte that fits none ends the conversion as
// none; a '%' there begins the next one.
bool PrintfScanner::takeInConversion(char byte, uint64_t at) {
    if (state == State::Idle) {
        open(at);
        return false;
    }
    bool opened = justOpened;
    justOpened = false;
    if (state == State::Flags && isFlag(byte)) {
        flags |= 1u << (std::strchr(kFlags, byte) - kFlags);
        return false;
    }
    if ((state == State::Flags || state == State::Width) && isCount(byte)) {
        state = State::Width;
        return false;
    }
    if ((state == State::Flags || state == State::Width) && byte == '.') {
        state = State::Precision;
        return false;
    }
    if (state == State::Precision && isCount(byte)) return false;
    if (isLengthModifier(byte)) {
        state = State::Length;
        return false;
    }
    state = State::Idle;
    if (byte == '%' && opened) return false;  // "%%": a percent sign, which the string holds already
    if (byte != '\0' && std::strchr("diouxXeEfFgGaApcs", byte) != nullptr) {
        std::string named;
        for (size_t i = 0; kFlags[i] != '\0'; ++i)
            if (flags & (1u << i)) named.push_back(kFlags[i]);
        found.conversion = byte;
        found.letters = lettersOf(byte, named);
        foundAt = openedAt;
        return true;
    }
    if (byte == '%') open(at);
    return false;
}

void findPrintfConversions(std::string_view text,
                           const std::function<void(const PrintfConversion&, size_t offset)>& found) {
    PrintfScanner scanner;
    for (size_t at = 0; at < text.size(); ++at)
        if (scanner.take(text[at], at)) found(scanner.found, static_cast<size_t>(scanner.foundAt));
}

}  // namespace glyphsmith
