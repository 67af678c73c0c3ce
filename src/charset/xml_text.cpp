#include "charset/xml_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

// The code of a character reference's digits, or -1.
int64_t referenceCode(std::string_view digits) {
    bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return -1;
    int64_t value = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return -1;
        value = value * (hex ? 16 : 10) + digit;
        // Checked after every digit, so a long run of digits cannot overflow. "x4E2D" goes 4, 78,
        // 1250, 20013.
        if (value > 0x10FFFF) return -1;
    }
    return value;
}

// The entity at '&': decoded when it is known, the '&' itself otherwise.
void takeEntity(SourceCursor& at, StringText& text) {
    uint64_t line = at.line;
    ptrdiff_t semicolon = at.distanceTo(';', 11);  // an entity's name is short
    if (semicolon >= 0) {  // the bytes up to it are held
        std::string_view name(at.here() + 1, static_cast<size_t>(semicolon - 1));
        int64_t code = -1;
        if (name == "amp") code = '&';
        else if (name == "lt") code = '<';
        else if (name == "gt") code = '>';
        else if (name == "quot") code = '"';
        else if (name == "apos") code = '\'';
        else if (!name.empty() && name[0] == '#') code = referenceCode(name.substr(1));
        if (code >= 0) {
            at.advance(static_cast<size_t>(semicolon) + 1);  // a known name holds no newline
            text.addCode(static_cast<uint32_t>(code), line);
            return;
        }
    }
    text.addByte(static_cast<unsigned char>(at.take()), line);
}

// The bytes a run of text stops at, '&' among them, and the same without it:
// a newline and `closer`.
struct TextStops {
    ByteSet all;
    ByteSet besidesAmp;
    char closer;
};

constexpr TextStops kDoubleQuotedStops{ByteSet::of("\"&\n"), ByteSet::of("\"\n"), '"'};
constexpr TextStops kSingleQuotedStops{ByteSet::of("'&\n"), ByteSet::of("'\n"), '\''};
constexpr ByteSet kTagStops = ByteSet::of(">\"'\n");
constexpr ByteSet kCdataStops = ByteSet::of("]\n");
constexpr TextStops kTextStops{ByteSet::of("<&\n"), ByteSet::of("<\n"), '<'};

// How many bytes from the read position come before one of `stops` (a
// newline among them), counting an '&' that can start no entity, as no ';'
// follows within the ten bytes an entity takes: it stands for itself.
constexpr size_t kLongRun = 64;

size_t textRun(SourceCursor& at, const TextStops& stops) {
    size_t n = at.span();
    const auto* bytes = reinterpret_cast<const unsigned char*>(at.here());
    uint64_t base = at.offset();
    uint64_t semicolon = at.nextHeld(';');  // none before it
    size_t literal = semicolon > base + 10 ? static_cast<size_t>(semicolon - base - 10) : 0;  // an '&' before is no entity
    size_t k = 0;
    size_t bound = std::min(n, literal);
    if (bound > kLongRun) {  // two library searches, far quicker than a loop over many bytes
        k = bound;
        if (const void* closer = std::memchr(bytes, stops.closer, k)) k = static_cast<size_t>(static_cast<const unsigned char*>(closer) - bytes);
        if (const void* newline = std::memchr(bytes, '\n', k)) k = static_cast<size_t>(static_cast<const unsigned char*>(newline) - bytes);
    } else {
        while (k < bound && !stops.besidesAmp.has[bytes[k]]) ++k;
    }
    if (k < bound) return k;
    while (k < n && !stops.all.has[bytes[k]]) ++k;
    return k;
}

// A quoted attribute value, its entities decoded.
void takeAttributeValue(SourceCursor& at, StringText& value) {
    char quote = at.take();
    const TextStops& stops = quote == '"' ? kDoubleQuotedStops : kSingleQuotedStops;
    while (!at.done() && at.peek() != quote) {
        if (size_t run = textRun(at, stops); run > 0) {
            value.addBytes(at.here(), run, at.line);
            at.advance(run);
            continue;
        }
        if (at.peek() == '&') {
            takeEntity(at, value);
            continue;
        }
        uint64_t line = at.line;
        value.addByte(static_cast<unsigned char>(at.take()), line);
    }
    if (!at.done()) at.take();
    value.endString();
}

// A start or end tag from its '<': the names left out, the values taken.
void takeTag(SourceCursor& at, StringText& value) {
    at.take();
    while (!at.done() && at.peek() != '>') {
        if (size_t run = at.runOutside(kTagStops); run > 0) {  // a name, '=', '/' or blanks
            at.advance(run);
            continue;
        }
        char c = at.peek();
        if (c == '"' || c == '\'') takeAttributeValue(at, value);
        else at.take();  // a name, '=', '/' or a blank
    }
    if (!at.done()) at.take();
}

// <!DOCTYPE ...> and other declarations, an internal subset in [...] included.
void skipDeclaration(SourceCursor& at) {
    // A '>' inside the brackets does not end the declaration: <!DOCTYPE a [<!ENTITY b "c">]> ends
    // at its last '>'.
    int depth = 0;
    while (!at.done()) {
        char c = at.take();
        if (c == '[') ++depth;
        else if (c == ']' && depth > 0) --depth;
        else if (c == '>' && depth == 0) return;
    }
}

}  // namespace

void findXmlTextLetters(const SourceInput& xml, const LettersFound& found) {
    SourceCursor at(xml);
    // The character data since the last tag, unless only blanks (comments do
    // not cut it), and within a tag each attribute value alike: the text ends
    // where a tag begins, so one holds both and the letters wait in one batch.
    StringText text(&found, true);
    while (!at.done()) {
        char c = at.peek();
        if (c != '<') {
            if (size_t run = textRun(at, kTextStops); run > 0) {
                text.addBytes(at.here(), run, at.line);
                at.advance(run);
            } else if (c == '&') {
                takeEntity(at, text);
            } else {
                uint64_t line = at.line;
                text.addByte(static_cast<unsigned char>(at.take()), line);  // a newline
            }
        } else if (char next = at.peek(1); next != '!' && next != '?') {
            text.endString();
            takeTag(at, text);
        } else if (at.startsWith("<!--")) {
            at.skip(4);
            at.skipPast("-->");
        } else if (at.startsWith("<![CDATA[")) {
            at.skip(9);
            while (!at.done() && !at.startsWith("]]>")) {
                if (size_t run = at.runOutside(kCdataStops); run > 0) {
                    text.addBytes(at.here(), run, at.line);
                    at.advance(run);
                    continue;
                }
                uint64_t line = at.line;
                text.addByte(static_cast<unsigned char>(at.take()), line);
            }
            at.skip(3);
        } else if (at.startsWith("<?")) {
            at.skip(2);
            at.skipPast("?>");
        } else if (at.startsWith("<!")) {
            skipDeclaration(at);
        } else {
            text.endString();
            takeTag(at, text);
        }
    }
    text.flush();
}

}  // namespace glyphsmith
