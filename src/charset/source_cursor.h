#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glyphsmith {

// A read position in a source file that counts its lines.
struct SourceCursor {
    std::string_view text;
    size_t pos = 0;
    uint64_t line = 1;
    static constexpr size_t kUnsought = static_cast<size_t>(-1);
    char soughtByte = '\0';
    size_t soughtAt = kUnsought;

    bool done() const { return pos >= text.size(); }
    // The byte `ahead` places on, '\0' past the end.
    char peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    bool startsWith(std::string_view word) const { return text.substr(pos, word.size()) == word; }
    char take() {
        char c = text[pos++];
        if (c == '\n') ++line;
        return c;
    }
    void skip(size_t count) {
        for (; count > 0 && !done(); --count) take();
    }
    // Where the next `wanted` at or after the read position stands, or the
    // text's size. The text is searched only beyond what an earlier call for
    // the same byte found, so asking at every position costs one pass in all.
    size_t nextOf(char wanted) {
        if (wanted != soughtByte || soughtAt < pos || soughtAt == kUnsought) {
            size_t at = text.find(wanted, pos);
            soughtByte = wanted;
            soughtAt = at == std::string_view::npos ? text.size() : at;
        }
        return soughtAt;
    }
    // Moves past the next `end`, or to the end of the text when there is none.
    void skipPast(std::string_view end) {
        while (!done() && !startsWith(end)) take();
        skip(end.size());
    }
};

}  // namespace glyphsmith
