#include "writers/row_format.h"

#include <cstring>

namespace glyphsmith {

RowFormat::RowFormat(const std::string& pattern) {
    std::string literal;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            literal += pattern[i];
            continue;
        }
        if (pattern.compare(i, 2, "%%") == 0) {
            literal += '%';
            ++i;
        } else if (pattern.compare(i, 2, "%d") == 0 || pattern.compare(i, 2, "%s") == 0) {
            fields.push_back(Field{literal, pattern[i + 1]});
            literal.clear();
            ++i;
        } else if (pattern.compare(i, 4, "%04x") == 0) {
            fields.push_back(Field{literal, 'x'});
            literal.clear();
            i += 3;
        } else {
            return;  // not one of ours: usable stays false
        }
    }
    tail = literal;
    usable = true;
}

namespace {

void appendDecimal(std::string& out, int64_t value) {
    char digits[24];
    int count = 0;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += '-';
    while (count > 0) out += digits[--count];
}

// printf's %04x of an unsigned int: lower-case, at least four digits.
void appendHex4(std::string& out, int64_t value) {
    const char hex[] = "0123456789abcdef";
    uint32_t bits = static_cast<uint32_t>(value);
    char digits[8];
    int count = 0;
    do {
        digits[count++] = hex[bits & 15];
        bits >>= 4;
    } while (bits != 0);
    for (int pad = count; pad < 4; ++pad) out += '0';
    while (count > 0) out += digits[--count];
}

}  // namespace

void appendRow(std::string& out, const RowFormat& format, const RowValue* values) {
    for (size_t i = 0; i < format.fields.size(); ++i) {
        const RowFormat::Field& field = format.fields[i];
        out += field.before;
        if (field.kind == 'd') appendDecimal(out, values[i].number);
        else if (field.kind == 'x') appendHex4(out, values[i].number);
        else out.append(values[i].text, std::strlen(values[i].text));
    }
    out += format.tail;
}

}  // namespace glyphsmith
