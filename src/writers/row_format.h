#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphsmith {

// A row text of the generated tables with named holes (text_template.h),
// taken apart once so that thousands of rows are written without printf or a
// look-up by name per row.
struct RowFormat {
    enum class Kind : char { Decimal, Hex4, Text };  // Hex4 as hex4(): lower case, at least four digits
    struct Column {
        std::string name;
        Kind kind;
    };
    // `columns` names every hole of `pattern` and fixes the order of a row's
    // values; a hole not among them or a column with no hole is a
    // programming error (std::logic_error).
    RowFormat(std::string_view pattern, std::vector<Column> columns);

    struct Field {
        std::string before;  // the literal text in front of the hole
        Kind kind;
        size_t column;       // which of the row's values fills it
    };
    std::vector<Field> fields;
    std::string tail;  // the literal text after the last hole
};

// One value of a row: a number for Decimal and Hex4, a text for Text.
struct RowValue {
    int64_t number = 0;
    const char* text = nullptr;
};

// Appends the row of `values` (one per column, in the columns' order) to `out`.
void appendRow(std::string& out, const RowFormat& format, const RowValue* values);

}  // namespace glyphsmith
