#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Code points of a text made only of three-byte UTF-8 letters, decoded
// independently of the library's decoder. Returns no codes at all when any
// letter is not a well-formed three-byte form.
inline std::vector<uint16_t> threeByteCodes(std::string_view text) {
    if (text.size() % 3 != 0) return {};
    std::vector<uint16_t> codes;
    codes.reserve(text.size() / 3);
    for (size_t i = 0; i < text.size(); i += 3) {
        auto lead = static_cast<unsigned char>(text[i]);
        auto second = static_cast<unsigned char>(text[i + 1]);
        auto third = static_cast<unsigned char>(text[i + 2]);
        if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return {};
        uint16_t code = static_cast<uint16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
        if (code < 0x800) return {};
        codes.push_back(code);
    }
    return codes;
}
