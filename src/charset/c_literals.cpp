#include "charset/c_literals.h"

#include <string>

#include "charset/c_escapes.h"
#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

bool isWordByte(char c) {
    auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Past a comment that `at` starts; a line comment ends before its newline
// (a backslash-newline continues it).
void skipComment(SourceCursor& at) {
    if (at.peek(1) == '*') {
        at.skip(2);
        at.skipPast("*/");
        return;
    }
    while (!at.done() && at.peek() != '\n') {
        if (at.peek() == '\\' && (at.peek(1) == '\n' || (at.peek(1) == '\r' && at.peek(2) == '\n'))) at.take();
        at.take();
    }
}

bool startsComment(const SourceCursor& at) { return at.peek() == '/' && (at.peek(1) == '/' || at.peek(1) == '*'); }

// A word as far as the lexer needs it: its first bytes (enough for every
// prefix and directive name), its length and its last byte, so a long one
// costs no memory.
struct Word {
    static constexpr size_t kKept = 16;
    char kept[kKept] = {};
    size_t length = 0;
    char last = '\0';

    void add(char c) {
        if (length < kKept) kept[length] = c;
        ++length;
        last = c;
    }
    std::string_view start() const { return {kept, length < kKept ? length : kKept}; }
    bool is(std::string_view name) const { return length == name.size() && start() == name; }
};

// An identifier, keyword or number (a C++14 digit separator ' included, an
// exponent's sign too), as one word.
Word takeWord(SourceCursor& at) {
    Word word;
    bool number = isDigit(at.peek());
    while (!at.done()) {
        char c = at.peek();
        bool separator = number && c == '\'' && isWordByte(at.peek(1));
        bool sign = number && (c == '+' || c == '-') && word.length > 0 &&
                    (word.last == 'e' || word.last == 'E' || word.last == 'p' || word.last == 'P');
        if (!isWordByte(c) && !separator && !sign && !(number && c == '.')) break;
        word.add(at.take());
    }
    return word;
}

bool isPrefix(const Word& word) {
    for (const char* prefix : {"L", "u", "U", "u8", "R", "LR", "uR", "UR", "u8R"})
        if (word.is(prefix)) return true;
    return false;
}

// R"delim( ... )delim": the bytes as they stand. A malformed opening (no '('
// within 16 delimiter bytes) is read as an ordinary string.
bool takeRawString(SourceCursor& at, StringText& text) {
    size_t open = at.pos + 1;
    size_t paren = at.nextOf('(');
    if (paren == at.text.size() || paren - open > 16) return false;
    std::string_view delimiter = at.text.substr(open, paren - open);
    for (char c : delimiter)
        if (c == ' ' || c == '\\' || c == ')' || c == '\n' || c == '\t' || c == '"') return false;
    std::string close = ")" + std::string(delimiter) + "\"";
    at.skip(paren - at.pos + 1);
    while (!at.done() && !at.startsWith(close)) {
        uint64_t line = at.line;
        text.addByte(static_cast<unsigned char>(at.take()), line);
    }
    at.skip(close.size());
    return true;
}

// A string or character literal from its opening quote; an unterminated one
// ends at the end of its line.
void takeLiteral(SourceCursor& at, std::string_view prefix, StringText& text) {
    if (!prefix.empty() && prefix.back() == 'R' && at.peek() == '"' && takeRawString(at, text)) return;
    bool wide = !prefix.empty() && (prefix[0] == 'L' || prefix[0] == 'U' || (prefix[0] == 'u' && prefix.rfind("u8", 0) != 0));
    EscapeUnits units = wide ? EscapeUnits::CodePoints : EscapeUnits::Bytes;
    char quote = at.take();
    while (!at.done() && at.peek() != quote && at.peek() != '\n') {
        if (at.peek() == '\\') {
            takeCEscape(at, units, text);
            continue;
        }
        uint64_t line = at.line;
        text.addByte(static_cast<unsigned char>(at.take()), line);
    }
    if (at.peek() == quote) at.take();
}

bool skippedDirective(const Word& name) {
    if (name.length > 0 && isDigit(name.kept[0])) return true;  // a line marker
    for (const char* directive : {"include", "include_next", "import", "embed", "pragma", "error", "warning", "line"})
        if (name.is(directive)) return true;
    return false;
}

// The rest of a directive line, comments included, continued by backslash-newlines.
void skipDirectiveLine(SourceCursor& at) {
    while (!at.done() && at.peek() != '\n') {
        if (startsComment(at)) {
            skipComment(at);
            continue;
        }
        if (at.peek() == '\\' && (at.peek(1) == '\n' || (at.peek(1) == '\r' && at.peek(2) == '\n'))) at.take();
        at.take();
    }
}

// After the '#' that begins a directive: its name, and the line skipped when
// its operands are no interface text.
void takeDirective(SourceCursor& at) {
    at.take();
    while (isBlank(at.peek())) at.take();
    SourceCursor look = at;
    Word name = takeWord(look);
    if (skippedDirective(name)) skipDirectiveLine(at);
}

}  // namespace

void findCLiteralLetters(std::string_view source, const LettersFound& found) {
    SourceCursor at{source};
    StringText text(&found);  // the literals since the last other token: adjacent ones join
    bool lineStart = true;
    while (!at.done()) {
        char c = at.peek();
        if (c == '\n') {
            at.take();
            lineStart = true;
        } else if (isBlank(c)) {
            at.take();
        } else if (c == '\\' && (at.peek(1) == '\n' || (at.peek(1) == '\r' && at.peek(2) == '\n'))) {
            at.skip(at.peek(1) == '\r' ? 3 : 2);  // a line splice between tokens
        } else if (startsComment(at)) {
            skipComment(at);
        } else if (c == '#' && lineStart) {
            text.flush();
            lineStart = false;
            takeDirective(at);
        } else if (c == '"' || c == '\'') {
            lineStart = false;
            takeLiteral(at, "", text);
        } else if (isWordByte(c)) {
            lineStart = false;
            Word word = takeWord(at);
            if ((at.peek() == '"' || at.peek() == '\'') && isPrefix(word)) {
                takeLiteral(at, word.start(), text);
            } else {
                text.flush();
            }
        } else {
            lineStart = false;
            at.take();
            text.flush();
        }
    }
    text.flush();
}

}  // namespace glyphsmith
