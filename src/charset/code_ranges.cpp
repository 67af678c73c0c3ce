/*
 * Splits a comma-separated list and reads each item as one code point or a dash-joined pair. A bad
 * number travels up as an empty optional to the list loop, which then drops the ranges gathered so
 * far. Ranges keep the list's order, overlaps and duplicates included.
 */
#include "charset/code_ranges.h"

#include <optional>

namespace glyphsmith {

namespace {

constexpr uint32_t kLargestCodePoint = 0x10FFFF;

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    // Refuses digits too large for the base: 'A' (10) passes in base 16 but gives -1 in base 10.
    return value < base ? value : -1;
}

// A whole code point in decimal or with a 0x prefix in hex; nothing else may stand in `text`.
std::optional<uint32_t> readCodePoint(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        // Checked after each digit, so the next multiplication starts from at most 0x10FFFF and
        // cannot wrap 32 bits.
        if (value > kLargestCodePoint) return std::nullopt;
    }
    return value;
}

std::optional<CodeRange> readItem(std::string_view item) {
    size_t dash = item.find('-');
    // Without a dash, substr(0, npos) takes the whole item.
    std::optional<uint32_t> first = readCodePoint(item.substr(0, dash));
    if (!first) return std::nullopt;
    if (dash == std::string_view::npos) return CodeRange{*first, *first};
    std::optional<uint32_t> last = readCodePoint(item.substr(dash + 1));
    if (!last || *last < *first) return std::nullopt;
    return CodeRange{*first, *last};
}

}  // namespace

CodeRangeList parseCodeRanges(std::string_view list) {
    CodeRangeList result;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        std::optional<CodeRange> range = readItem(item);
        if (!range) {
            result.ranges.clear();
            result.failure = item.empty() ? "(an empty item)" : std::string(item);
            return result;
        }
        result.ranges.push_back(*range);
        if (comma == std::string_view::npos) return result;
        // After a trailing comma this equals list.size(), where substr still gives an empty item,
        // so "5," fails.
        start = comma + 1;
    }
}

}  // namespace glyphsmith
