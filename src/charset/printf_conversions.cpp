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

}  // namespace

void findPrintfConversions(std::string_view text,
                           const std::function<void(const PrintfConversion&, size_t offset)>& found) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') continue;
        size_t pos = at + 1;
        size_t flagsStart = pos;
        while (pos < text.size() && std::strchr("-+ #0'", text[pos]) != nullptr) ++pos;
        std::string_view flags = text.substr(flagsStart, pos - flagsStart);
        while (pos < text.size() && (text[pos] == '*' || (text[pos] >= '0' && text[pos] <= '9'))) ++pos;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            while (pos < text.size() && (text[pos] == '*' || (text[pos] >= '0' && text[pos] <= '9'))) ++pos;
        }
        while (pos < text.size() && isLengthModifier(text[pos])) ++pos;
        if (pos >= text.size()) break;
        char conversion = text[pos];
        if (conversion == '%' && pos == at + 1) {  // "%%": a percent sign, which the string holds already
            at = pos;
            continue;
        }
        if (std::strchr("diouxXeEfFgGaApcs", conversion) == nullptr || conversion == '\0') continue;
        PrintfConversion one;
        one.conversion = conversion;
        one.letters = lettersOf(conversion, flags);
        found(one, at);
        at = pos;
    }
}

}  // namespace glyphsmith
