#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace glyphsmith {

// A printf-style row pattern of the generated tables, taken apart once so
// that thousands of rows are written without printf: only %d, %s, %04x and
// %% are understood. Rows written by appendRow are byte for byte what
// printf would make of the same pattern and values.
struct RowFormat {
    explicit RowFormat(const std::string& pattern);

    struct Field {
        std::string before;  // the literal text in front of the conversion
        char kind = 0;       // 'd', 's' or 'x' (%04x)
    };
    std::vector<Field> fields;
    std::string tail;     // the literal text after the last conversion
    bool usable = false;  // false: the pattern has another conversion; use printf
};

// One value of a row: a number for %d and %04x, a text for %s.
struct RowValue {
    int64_t number = 0;
    const char* text = nullptr;
};

// Appends the row of `values` (one per field, in order) to `out`.
void appendRow(std::string& out, const RowFormat& format, const RowValue* values);

}  // namespace glyphsmith
