#pragma once
#include <cstdint>
#include <vector>

namespace glyphsmith {

// The bytes of an LVGL binary font's table as they are built: numbers
// little-endian, each table after its length and four-letter name.
struct LittleEndianBytes {
    std::vector<uint8_t> data;
    void put(uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void label(uint32_t length, const char* name) {
        put(length, 4);
        data.insert(data.end(), name, name + 4);
    }
};

}  // namespace glyphsmith
