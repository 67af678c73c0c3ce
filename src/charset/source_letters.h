#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/printf_conversions.h"

namespace glyphsmith {

// Receives what an extractor finds in an interface source, with the line
// (from 1) it stands on: each letter of its strings (control codes too: the
// receiver counts and drops them as the other sources do) and, when
// `conversion` is set, each printf conversion a string holds.
struct LetterFound {
    std::function<void(uint32_t code, uint64_t line)> letter;
    std::function<void(const PrintfConversion& conversion, uint64_t line)> conversion;

    void operator()(uint32_t code, uint64_t line) const { letter(code, line); }
};

// The text of one string as it is decoded: its UTF-8 bytes (and the bytes
// that escapes give) with the line each came from. Adjacent pieces may add to
// it before it is handed on, so escaped bytes of one letter may span them.
struct StringText {
    std::string bytes;
    std::vector<uint64_t> lines;

    void addByte(unsigned char byte, uint64_t line);
    // A code point as UTF-8; a surrogate or a value above U+10FFFF gives nothing.
    void addCode(uint32_t code, uint64_t line);
    // Hands every letter to `found`, then its printf conversions, and empties
    // the text. Bytes that form no UTF-8 letter (binary data in a string) are left out.
    void flush(const LetterFound& found);
    void clear();
};

// The line of the first byte of `bytes` that is not part of valid UTF-8, or 0
// when the whole file is valid.
uint64_t firstMalformedLine(std::string_view bytes);

// `bytes` without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view bytes);

}  // namespace glyphsmith
