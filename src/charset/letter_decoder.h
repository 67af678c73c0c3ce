#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// What decoding the assembled character text produced.
struct DecodedLetters {
    std::vector<uint16_t> codes;  // the BMP letters in text order, up to an error
    bool valid = true;            // false when a malformed UTF-8 sequence ended decoding
    size_t errorOffset = 0;       // byte offset where the malformed sequence starts
    size_t skippedCount = 0;      // letters above U+FFFF, left out of `codes`
    uint32_t firstSkipped = 0;    // the first of those, when there is one
};

// Decodes standard UTF-8 up to the first zero byte or the end of `text`.
// Overlong forms, surrogates, stray continuation bytes, truncated letters and
// the bytes 0xC0, 0xC1 and 0xF5..0xFF end decoding as malformed.
DecodedLetters decodeLetters(std::string_view text);
