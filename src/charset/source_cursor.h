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
    // Moves past the next `end`, or to the end of the text when there is none.
    void skipPast(std::string_view end) {
        while (!done() && !startsWith(end)) take();
        skip(end.size());
    }
};

}  // namespace glyphsmith
