#include "charset/c_literals.h"

#include <cstring>
#include <string>

#include "charset/c_escapes.h"
#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

constexpr bool isWordByte(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}
bool isWordByte(char c) { return isWordByte(static_cast<unsigned char>(c)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isBlank(char c) { return isBlank(static_cast<unsigned char>(c)); }

constexpr ByteSet kNotWord = ByteSet::where([](unsigned char b) { return !isWordByte(b); });
constexpr ByteSet kNotBlank = ByteSet::where([](unsigned char b) { return !isBlank(b); });
constexpr ByteSet kLineCommentStops = ByteSet::of("\n\\");
constexpr ByteSet kDirectiveStops = ByteSet::of("\n\\/");
constexpr ByteSet kRawStops = ByteSet::of(")\n");
constexpr ByteSet kStringStops = ByteSet::of("\"\n\\");
constexpr ByteSet kCharacterStops = ByteSet::of("'\n\\");

bool atSplice(SourceCursor& at) { return at.peek(1) == '\n' || (at.peek(1) == '\r' && at.peek(2) == '\n'); }

// Past a comment that `at` starts; a line comment ends before its newline
// (a backslash-newline continues it).
void skipComment(SourceCursor& at) {
    if (at.peek(1) == '*') {
        at.skip(2);
        at.skipPast("*/");
        return;
    }
    while (!at.done() && at.peek() != '\n') {
        if (size_t run = at.runOutside(kLineCommentStops); run > 0) {
            at.advance(run);
            continue;
        }
        if (at.peek() == '\\' && atSplice(at)) at.take();
        at.take();
    }
}

bool startsComment(SourceCursor& at) { return at.peek() == '/' && (at.peek(1) == '/' || at.peek(1) == '*'); }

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
    void addRun(const char* bytes, size_t size) {
        for (size_t i = 0; i < size && length + i < kKept; ++i) kept[length + i] = bytes[i];
        length += size;
        last = bytes[size - 1];
    }
    std::string_view start() const { return {kept, length < kKept ? length : kKept}; }
    bool is(std::string_view name) const { return length == name.size() && start() == name; }
};

// An identifier, keyword or number (a C++14 digit separator ' included, an
// exponent's sign too), as one word.
Word takeWord(SourceCursor& at) {
    Word word;
    bool number = isDigit(at.peek());
    for (;;) {
        size_t held = at.span();
        if (size_t run = at.runOutside(kNotWord); run > 0) {  // word bytes hold no newline
            word.addRun(at.here(), run);
            at.advance(run);
            if (!number && run < held) break;  // a name ends at the first other byte
            continue;
        }
        if (at.done()) break;
        char c = at.peek();
        bool separator = number && c == '\'' && isWordByte(at.peek(1));
        bool sign = number && (c == '+' || c == '-') && word.length > 0 &&
                    (word.last == 'e' || word.last == 'E' || word.last == 'p' || word.last == 'P');
        if (!separator && !sign && !(number && c == '.')) break;
        word.add(at.take());
    }
    return word;
}

constexpr ByteSet kOneBytePrefixes = ByteSet::of("LuUR");

inline bool isPrefix(std::string_view name) {
    switch (name.size()) {
        case 1: return kOneBytePrefixes.has[static_cast<unsigned char>(name[0])];
        case 2: return name == "u8" || name == "LR" || name == "uR" || name == "UR";
        case 3: return name == "u8R";
        default: return false;  // the common case: a longer name
    }
}

// How far from its opening quote a raw string's '(' may stand: 16 delimiter bytes between.
constexpr size_t kRawReach = 18;

// R"delim( ... )delim": the bytes as they stand. A malformed opening (no '('
// within 16 delimiter bytes) is read as an ordinary string.
bool takeRawString(SourceCursor& at, StringText& text) {
    ptrdiff_t paren = at.distanceTo('(', kRawReach);
    if (paren < 0) return false;
    std::string close = ")";
    for (ptrdiff_t i = 1; i < paren; ++i) {
        char c = at.peek(static_cast<size_t>(i));
        if (c == ' ' || c == '\\' || c == ')' || c == '\n' || c == '\t' || c == '"') return false;
        close.push_back(c);
    }
    close.push_back('"');
    at.skip(static_cast<size_t>(paren) + 1);
    while (!at.done()) {
        if (size_t run = at.runOutside(kRawStops); run > 0) {
            text.addBytes(at.here(), run, at.line);
            at.advance(run);
            continue;
        }
        if (at.startsWith(close)) break;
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
    char quote = at.take();
    const ByteSet& stops = quote == '"' ? kStringStops : kCharacterStops;
    for (;;) {
        size_t held = at.span();
        if (held == 0) return;
        const char* bytes = at.here();
        size_t run = 0;
        while (run < held && !stops.has[static_cast<unsigned char>(bytes[run])]) ++run;
        if (run > 0) {
            text.addBytes(bytes, run, at.line);
            at.advance(run);
            if (run == held) continue;  // the chunk ended: read on
        }
        char stop = bytes[run];
        if (stop == quote) {
            at.advance(1);
            return;
        }
        if (stop == '\n') return;  // unterminated: it ends with its line
        bool wide = !prefix.empty() && (prefix[0] == 'L' || prefix[0] == 'U' || (prefix[0] == 'u' && prefix.rfind("u8", 0) != 0));
        takeCEscape(at, wide ? EscapeUnits::CodePoints : EscapeUnits::Bytes, text);
    }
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
        if (size_t run = at.runOutside(kDirectiveStops); run > 0) {
            at.advance(run);
            continue;
        }
        if (startsComment(at)) {
            skipComment(at);
            continue;
        }
        if (at.peek() == '\\' && atSplice(at)) at.take();
        at.take();
    }
}

// The directive name that starts at the read position, looked at without
// moving: only its first bytes (every name skipped is shorter), or its first
// digit (a line marker).
Word directiveName(SourceCursor& at) {
    Word name;
    for (size_t i = 0; i <= Word::kKept; ++i) {
        char c = at.peek(i);
        if (!isWordByte(c)) break;
        name.add(c);
    }
    return name;
}

// After the '#' that begins a directive: its name, and the line skipped when
// its operands are no interface text.
void takeDirective(SourceCursor& at) {
    at.take();
    while (isBlank(at.peek())) at.take();
    if (skippedDirective(directiveName(at))) skipDirectiveLine(at);
}

}  // namespace

namespace {

// What a byte between tokens may begin, so the lexer takes one branch per token.
enum ByteClass : unsigned char { kOther, kNewline, kBlank, kBackslash, kSlash, kHash, kQuote, kWordByte };

constexpr ByteClass classOf(unsigned char b) {
    if (b == '\n') return kNewline;
    if (isBlank(b)) return kBlank;
    if (b == '\\') return kBackslash;
    if (b == '/') return kSlash;
    if (b == '#') return kHash;
    if (b == '"' || b == '\'') return kQuote;
    if (isWordByte(b)) return kWordByte;
    return kOther;
}

struct ByteClasses {
    ByteClass of[256] = {};
    constexpr ByteClasses() {
        for (int b = 0; b < 256; ++b) of[b] = classOf(static_cast<unsigned char>(b));
    }
};

constexpr ByteClasses kClasses;

void endLiterals(StringText& text) {
    if (!text.empty()) text.endString();
}

bool atSpliceAt(const char* p) { return p[1] == '\n' || (p[1] == '\r' && p[2] == '\n'); }

// Past the newline that ended an unterminated literal, if one did: whether
// the next token begins a line.
bool takeNewline(const char*& p, const char* end, uint64_t& line) {
    if (p == end || *p != '\n') return false;
    ++p;
    ++line;
    return true;
}

// A one-byte token that is no literal: it ends the literals before it.
void skipOther(const char*& p, StringText& text, bool& lineStart) {
    ++p;
    lineStart = false;
    endLiterals(text);
}

// Where a literal whose quote `quote` points at ends, when the held bytes up
// to `end` hold it whole and it holds no escape: past its closing quote, or
// at the newline that ends it unterminated; its bytes go to `text`. nullptr
// otherwise, nothing taken.
[[gnu::always_inline]] inline const char* heldLiteral(const char* quote, const char* end, uint64_t line, StringText& text) {
    const ByteSet& stops = *quote == '"' ? kStringStops : kCharacterStops;
    const char* stop = quote + 1;
    while (stop < end && !stops.has[static_cast<unsigned char>(*stop)]) ++stop;
    if (stop == end || *stop == '\\') return nullptr;
    text.addBytes(quote + 1, static_cast<size_t>(stop - quote - 1), line);
    return *stop == '\n' ? stop : stop + 1;
}

// The tokens between here and the last kLookahead bytes held, read with a
// pointer: blanks, newlines, names, numbers, punctuation and literals without
// an escape, a raw string's prefix with no '(' within the 16 delimiter bytes
// included (such a literal is an ordinary one). It stops before any other
// token (a comment, a directive, a splice, an escape, a raw string, a number
// with a separator, sign or point, a token the held bytes cut), which the
// general loop then reads as it reads every token: it finds the same.
//
// What it knows between calls: whether the next token begins a line, and
// the next '(' at or after the last raw string's prefix (its source offset),
// or, when none was held, where the search ended: so no byte is searched for
// it twice, however often the general loop takes over.
struct HeldTokens {
    bool lineStart = true;
    uint64_t paren = 0;
};

void takeHeldTokens(SourceCursor& at, StringText& text, HeldTokens& known) {
    size_t held = at.span();
    if (held <= SourceCursor::kLookahead) return;
    const char* first = at.here();
    const char* end = first + held;
    const char* limit = end - SourceCursor::kLookahead;  // every token starting before it has its look-ahead held
    const char* p = first;
    bool lineStart = known.lineStart;  // kept here, where the compiler may hold it in a register
    uint64_t line = at.line;
    const uint64_t base = at.offset();  // the source offset of `first`
    uint64_t parenAt = known.paren;
    while (p < limit) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (kClasses.of[c]) {
            case kNewline:
                ++p;
                ++line;
                lineStart = true;
                continue;
            case kBlank:
                do ++p;
                while (p < end && !kNotBlank.has[static_cast<unsigned char>(*p)]);
                continue;
            case kBackslash:
                if (atSpliceAt(p)) break;
                skipOther(p, text, lineStart);
                continue;
            case kSlash:
                if (p[1] == '/' || p[1] == '*') break;
                skipOther(p, text, lineStart);
                continue;
            case kHash:
                if (lineStart) break;
                skipOther(p, text, lineStart);
                continue;
            case kQuote: {
                const char* after = heldLiteral(p, end, line, text);
                if (after == nullptr) break;
                p = after;
                lineStart = takeNewline(p, end, line);
                continue;
            }
            case kWordByte: {
                const char* next = p + 1;
                while (next < end && !kNotWord.has[static_cast<unsigned char>(*next)]) ++next;
                if (next == end) break;
                size_t length = static_cast<size_t>(next - p);
                if (isDigit(static_cast<char>(c))) {
                    if (*next == '\'' || *next == '+' || *next == '-' || *next == '.') break;  // may go on
                } else if ((*next == '"' || *next == '\'') && isPrefix({p, length})) {
                    // A raw string's prefix: one is opened only by a '(' within reach.
                    if (p[length - 1] == 'R' && *next == '"') {
                        uint64_t quoteAt = base + static_cast<uint64_t>(next - first);
                        if (parenAt < quoteAt) {  // searched once for all the prefixes before it
                            const void* paren = std::memchr(next, '(', static_cast<size_t>(end - next));
                            parenAt = base + static_cast<uint64_t>((paren ? static_cast<const char*>(paren) : end) - first);
                        }
                        if (parenAt < quoteAt + kRawReach) break;
                    }
                    const char* after = heldLiteral(next, end, line, text);
                    if (after == nullptr) break;
                    p = after;
                    lineStart = takeNewline(p, end, line);
                    continue;
                }
                lineStart = false;
                p = next;
                endLiterals(text);
                continue;
            }
            case kOther:
                skipOther(p, text, lineStart);
                continue;
        }
        break;
    }
    at.moveOn(static_cast<size_t>(p - first), line - at.line);
    known.lineStart = lineStart;
    known.paren = parenAt;
}

}  // namespace

void findCLiteralLetters(const SourceInput& source, const LettersFound& found) {
    SourceCursor at(source);
    StringText text(&found);  // the literals since the last other token: adjacent ones join
    HeldTokens known;  // lineStart among it: whether the next token begins a line
    while (!at.done()) {
        takeHeldTokens(at, text, known);
        if (at.done()) break;
        char c = at.peek();
        switch (kClasses.of[static_cast<unsigned char>(c)]) {
            case kNewline:
                at.take();
                known.lineStart = true;
                continue;
            case kBlank:
                at.advance(at.runOutside(kNotBlank));
                continue;
            case kBackslash:
                if (!atSplice(at)) break;
                at.skip(at.peek(1) == '\r' ? 3 : 2);  // a line splice between tokens
                continue;
            case kSlash:
                if (!startsComment(at)) break;
                skipComment(at);
                continue;
            case kHash:
                if (!known.lineStart) break;
                text.endString();
                known.lineStart = false;
                takeDirective(at);
                continue;
            case kQuote:
                known.lineStart = false;
                takeLiteral(at, "", text);
                continue;
            case kWordByte: {
                known.lineStart = false;
                if (!isDigit(c)) {  // a name the held bytes hold whole, told at once
                    const char* name = at.here();
                    size_t held = at.span(), length = 1;
                    while (length < held && !kNotWord.has[static_cast<unsigned char>(name[length])]) ++length;
                    if (length < held) {
                        char next = name[length];
                        if ((next != '"' && next != '\'') || !isPrefix({name, length})) {
                            at.advance(length);
                            text.endString();
                            continue;
                        }
                        char prefix[3];  // the held bytes may move once the literal is read
                        for (size_t i = 0; i < length; ++i) prefix[i] = name[i];
                        at.advance(length);
                        takeLiteral(at, {prefix, length}, text);
                        continue;
                    }
                }
                Word word = takeWord(at);
                if ((at.peek() == '"' || at.peek() == '\'') && word.length <= 3 && isPrefix(word.start())) takeLiteral(at, word.start(), text);
                else text.endString();
                continue;
            }
            case kOther: break;
        }
        known.lineStart = false;  // any other token ends the literals before it
        at.take();
        text.endString();
    }
    text.flush();
}

}  // namespace glyphsmith
