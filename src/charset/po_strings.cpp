#include "charset/po_strings.h"

#include <string>

#include "charset/c_escapes.h"
#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

enum class Field { None, Context, Id, Plural, Translation };

bool isPoBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr bool isKeywordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '[' || c == ']';
}

constexpr ByteSet kNotKeyword = ByteSet::where([](unsigned char c) { return !isKeywordByte(c); });
constexpr ByteSet kNewline = ByteSet::of("\n");
constexpr ByteSet kBetweenStrings = ByteSet::of("\"\n");
constexpr ByteSet kStringStops = ByteSet::of("\"\\\n");

// The keyword at the start of a line, moved past; Field::None when it is none.
// Only its first bytes, its length and its last byte are kept.
Field takeKeyword(SourceCursor& at) {
    constexpr size_t kKept = 16;
    char kept[kKept];
    size_t length = 0;
    char last = '\0';
    while (size_t run = at.runOutside(kNotKeyword)) {
        for (size_t i = 0; i < run && length + i < kKept; ++i) kept[length + i] = at.here()[i];
        length += run;
        last = at.here()[run - 1];
        at.advance(run);
    }
    std::string_view word(kept, length < kKept ? length : kKept);
    auto is = [&](std::string_view name) { return length == name.size() && word == name; };
    if (is("msgctxt")) return Field::Context;
    if (is("msgid")) return Field::Id;
    if (is("msgid_plural")) return Field::Plural;
    if (is("msgstr") || (word.rfind("msgstr[", 0) == 0 && last == ']')) return Field::Translation;
    return Field::None;
}

void skipToLineEnd(SourceCursor& at) {
    while (size_t run = at.runOutside(kNewline)) at.advance(run);
}

// The quoted strings up to the end of the line, added to `text`.
void takeStrings(SourceCursor& at, StringText& text) {
    while (!at.done() && at.peek() != '\n') {
        if (at.peek() != '"') {
            at.advance(at.runOutside(kBetweenStrings));
            continue;
        }
        at.take();
        while (!at.done() && at.peek() != '"' && at.peek() != '\n') {
            if (size_t run = at.runOutside(kStringStops); run > 0) {
                text.addBytes(at.here(), run, at.line);
                at.advance(run);
                continue;
            }
            if (at.peek() == '\\') {
                takeCEscape(at, EscapeUnits::Bytes, text);
                continue;
            }
            uint64_t line = at.line;
            text.addByte(static_cast<unsigned char>(at.take()), line);
        }
        if (at.peek() == '"') at.take();
    }
}

// The field being read; its strings' letters go to `found` as they come when
// the field is shown text, nowhere otherwise.
struct Entry {
    explicit Entry(const LettersFound& found) : found(found) {}

    const LettersFound& found;
    Field field = Field::None;
    StringText text;
    bool emptyId = false;  // the entry's msgid is "": its msgstr is the header

    void startField(Field started) {
        field = started;
        bool shown = field == Field::Id || field == Field::Plural || (field == Field::Translation && !emptyId);
        text.handTo(shown ? &found : nullptr);
    }
    void finishField() {
        if (field == Field::Id) emptyId = text.empty();
        text.flush();
        startField(Field::None);
    }
};

}  // namespace

void findPoStringLetters(const SourceInput& catalogue, const LettersFound& found) {
    SourceCursor at(catalogue);
    Entry entry(found);
    while (!at.done()) {
        while (isPoBlank(at.peek())) at.take();
        char c = at.peek();
        if (c == '"') {
            takeStrings(at, entry.text);  // a continued string
        } else if (c == '#' || c == '\n' || at.done()) {  // a comment or a blank line ends the field
            entry.finishField();
            skipToLineEnd(at);
        } else {
            entry.finishField();
            entry.startField(takeKeyword(at));
            if (entry.field != Field::None) takeStrings(at, entry.text);
            skipToLineEnd(at);
        }
        if (!at.done()) at.take();  // the newline
    }
    entry.finishField();
}

}  // namespace glyphsmith
