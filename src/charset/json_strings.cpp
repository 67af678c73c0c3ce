#include "charset/json_strings.h"

#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

// The four hex digits `from` bytes ahead, or -1 when they are not there.
int32_t hex4At(SourceCursor& at, size_t from) {
    int32_t value = 0;
    for (size_t i = from; i < from + 4; ++i) {
        char c = at.peek(i);
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// After "\u": one code unit, or a surrogate pair as one letter; a lone surrogate gives nothing.
void takeUnicodeEscape(SourceCursor& at, uint64_t line, StringText& text) {
    int32_t unit = hex4At(at, 0);
    if (unit < 0) return;
    at.skip(4);
    if (unit >= 0xD800 && unit <= 0xDBFF && at.startsWith("\\u")) {
        int32_t second = hex4At(at, 2);
        if (second >= 0xDC00 && second <= 0xDFFF) {
            at.skip(6);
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

constexpr ByteSet kStringStops = ByteSet::of("\"\\\n");

void takeString(SourceCursor& at, StringText& text) {
    at.take();  // the opening quote
    while (!at.done()) {
        if (size_t run = at.runOutside(kStringStops); run > 0) {
            text.addBytes(at.here(), run, at.line);
            at.advance(run);
            continue;
        }
        char c = at.peek();
        if (c == '"') break;
        if (c == '\\') {
            takeEscape(at, text);
            continue;
        }
        uint64_t line = at.line;
        text.addByte(static_cast<unsigned char>(at.take()), line);  // a newline
    }
    if (!at.done()) at.take();
}

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads past a string from its opening quote (a backslash always takes the
// byte after it) and the blanks after it, to the byte that tells a key (':')
// from a value; fed the bytes in pieces.
struct StringEnd {
    enum class State { Quote, Inside, Escaped, After } state = State::Quote;
    uint64_t length = 0;  // bytes from the opening quote to the byte that tells
    bool key = false;

    // True once the piece told; `length` then counts up to that byte.
    bool feed(const char* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            char c = bytes[i];
            switch (state) {
                case State::Quote: state = State::Inside; break;
                case State::Inside:
                    if (c == '"') state = State::After;
                    else if (c == '\\') state = State::Escaped;
                    else {  // the rest of a run without either at once
                        const char* stop = i + 1 < size ? findQuoteOrBackslash(bytes + i + 1, size - i - 1) : nullptr;
                        size_t next = stop ? static_cast<size_t>(stop - bytes) : size;
                        length += next - i;
                        i = next - 1;
                        continue;
                    }
                    break;
                case State::Escaped: state = State::Inside; break;
                case State::After:
                    if (isJsonBlank(c)) break;
                    key = c == ':';
                    return true;
            }
            ++length;
        }
        return false;
    }

    static const char* findQuoteOrBackslash(const char* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] == '"' || bytes[i] == '\\') return bytes + i;
        return nullptr;
    }
};

// Whether the string `at` starts is a key, and how many bytes it and the
// blanks after it take. What the held bytes do not tell, `ahead` reads from
// the source beyond them, so no string needs to be held whole.
StringEnd stringEnd(SourceCursor& at, SourceCursor& ahead) {
    StringEnd end;
    size_t held = at.span();
    if (end.feed(at.here(), held)) return end;
    ahead.seek(at.offset() + end.length);
    for (;;) {
        size_t n = ahead.span();
        if (n == 0) return end;  // the source ended: no ':' follows
        if (end.feed(ahead.here(), n)) return end;
        ahead.advance(n);
    }
}

constexpr ByteSet kQuoteOrNewline = ByteSet::of("\"\n");

// The string `at` starts when the held bytes hold it whole, with no escape
// or newline in it, and the byte after its blanks that tells a key from a
// value: one pass over it, where stringEnd and takeString take two. A key is
// passed over; a value's bytes go to `text`. False, nothing read, otherwise.
bool takeHeldString(SourceCursor& at, StringText& text) {
    const char* bytes = at.here();
    size_t held = at.span();
    size_t close = 1;
    while (close < held && !kStringStops.has[static_cast<unsigned char>(bytes[close])]) ++close;
    if (close == held || bytes[close] != '"') return false;
    size_t tells = close + 1;
    while (tells < held && isJsonBlank(bytes[tells])) ++tells;
    if (tells == held) return false;
    if (bytes[tells] == ':') {
        at.skip(tells);  // the blanks may hold newlines
        return true;
    }
    text.addBytes(bytes + 1, close - 1, at.line);
    at.advance(close + 1);
    text.endString();
    return true;
}

}  // namespace

void findJsonStringLetters(const SourceInput& json, const LettersFound& found) {
    SourceCursor at(json);
    SourceInput unchecked = json;
    unchecked.checkUtf8 = false;  // `at` checks every byte before it takes it
    SourceCursor ahead(unchecked);
    StringText text(&found);
    while (!at.done()) {
        if (at.peek() != '"') {
            if (size_t run = at.runOutside(kQuoteOrNewline); run > 0) at.advance(run);
            else at.take();
            continue;
        }
        if (takeHeldString(at, text)) {
            while (isJsonBlank(at.peek())) at.take();  // after a value (a key stops at its ':')
            continue;
        }
        StringEnd end = stringEnd(at, ahead);
        if (end.key) {
            at.skip(end.length);
            continue;
        }
        takeString(at, text);
        text.endString();  // its letters wait in the batch for the next strings'
        while (isJsonBlank(at.peek())) at.take();
    }
    text.flush();
}

}  // namespace glyphsmith
