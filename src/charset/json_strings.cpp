#include "charset/json_strings.h"

#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

// Four hex digits, or -1 (nothing taken) when they are not there.
int32_t takeHex4(SourceCursor& at) {
    int32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        char c = at.peek(i);
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    at.skip(4);
    return value;
}

// After "\u": one code unit, or a surrogate pair as one letter; a lone surrogate gives nothing.
void takeUnicodeEscape(SourceCursor& at, uint64_t line, StringText& text) {
    int32_t unit = takeHex4(at);
    if (unit < 0) return;
    if (unit >= 0xD800 && unit <= 0xDBFF && at.startsWith("\\u")) {
        SourceCursor low = at;
        low.skip(2);
        int32_t second = takeHex4(low);
        if (second >= 0xDC00 && second <= 0xDFFF) {
            at = low;
            text.addCode(0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(second) - 0xDC00), line);
            return;
        }
    }
    text.addCode(static_cast<uint32_t>(unit), line);
}

void takeEscape(SourceCursor& at, StringText& text) {
    uint64_t line = at.line;
    at.take();  // the backslash
    if (at.done()) return;
    char c = at.take();
    switch (c) {
        case 'n': text.addByte('\n', line); break;
        case 't': text.addByte('\t', line); break;
        case 'r': text.addByte('\r', line); break;
        case 'b': text.addByte(8, line); break;
        case 'f': text.addByte(12, line); break;
        case 'u': takeUnicodeEscape(at, line, text); break;
        default: text.addByte(static_cast<unsigned char>(c), line);  // \" \\ \/ and any other as itself
    }
}

void takeString(SourceCursor& at, StringText& text) {
    at.take();  // the opening quote
    while (!at.done() && at.peek() != '"') {
        if (at.peek() == '\\') {
            takeEscape(at, text);
            continue;
        }
        uint64_t line = at.line;
        text.addByte(static_cast<unsigned char>(at.take()), line);
    }
    if (!at.done()) at.take();
}

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Past the string `at` starts (a backslash always takes the byte after it)
// and the blanks after it: where a ':' would make it a key.
SourceCursor pastString(SourceCursor at) {
    at.take();
    while (!at.done() && at.peek() != '"') at.skip(at.peek() == '\\' ? 2 : 1);
    if (!at.done()) at.take();
    while (isJsonBlank(at.peek())) at.take();
    return at;
}

}  // namespace

void findJsonStringLetters(std::string_view json, const LettersFound& found) {
    SourceCursor at{json};
    StringText text(&found);
    while (!at.done()) {
        if (at.peek() != '"') {
            at.take();
            continue;
        }
        SourceCursor after = pastString(at);
        if (after.peek() == ':') {  // a key
            at = after;
            continue;
        }
        takeString(at, text);
        text.flush();
        at = after;
    }
}

}  // namespace glyphsmith
