#include "charset/c_escapes.h"

namespace glyphsmith {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Up to `most` hex digits; values past 32 bits saturate.
uint32_t takeHex(SourceCursor& at, size_t most) {
    uint64_t value = 0;
    for (size_t n = 0; n < most && hexValue(at.peek()) >= 0; ++n) {
        value = value * 16 + static_cast<uint64_t>(hexValue(at.take()));
        // Clamping at each digit keeps the 64-bit value from overflowing however many digits
        // follow.
        if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

int simpleEscape(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'a': return 7;
        case 'b': return 8;
        case 'f': return 12;
        case 'v': return 11;
        case 'e': return 27;  // a GNU extension
        case '\\': case '\'': case '"': case '?': return c;
        default: return -1;
    }
}

void addNumeric(uint32_t value, EscapeUnits units, uint64_t line, StringText& text) {
    // In byte units a value above 0xFF adds nothing: \777 is 511 and is dropped.
    if (units == EscapeUnits::CodePoints) text.addCode(value, line);
    else if (value <= 0xFF) text.addByte(static_cast<unsigned char>(value), line);
}

}  // namespace

void takeCEscape(SourceCursor& at, EscapeUnits units, StringText& text) {
    // Taken before the cursor moves, so the letter is reported on the line of its backslash.
    uint64_t line = at.line;
    at.take();  // the backslash
    if (at.done()) return;
    char c = at.peek();
    if (c == '\n' || (c == '\r' && at.peek(1) == '\n')) {  // a line splice
        at.skip(c == '\r' ? 2 : 1);
        return;
    }
    if (int simple = simpleEscape(c); simple >= 0) {
        at.take();
        text.addByte(static_cast<unsigned char>(simple), line);
    } else if (c >= '0' && c <= '7') {
        uint32_t value = 0;
        // At most three digits, so \1234 gives octal 123 (83) and leaves the 4 as ordinary text.
        for (int n = 0; n < 3 && at.peek() >= '0' && at.peek() <= '7'; ++n) value = value * 8 + (at.take() - '0');
        addNumeric(value, units, line, text);
    } else if (c == 'x') {
        at.take();
        addNumeric(takeHex(at, static_cast<size_t>(-1)), units, line, text);  // every hex digit that follows
    } else if (c == 'u' || c == 'U') {
        at.take();
        text.addCode(takeHex(at, c == 'u' ? 4 : 8), line);
    } else {
        text.addByte(static_cast<unsigned char>(at.take()), line);  // an unknown escape stands for itself
    }
}

}  // namespace glyphsmith
