#include "charset/po_strings.h"

#include <cctype>
#include <string>

#include "charset/c_escapes.h"
#include "charset/source_cursor.h"

namespace glyphsmith {

namespace {

enum class Field { None, Context, Id, Plural, Translation };

bool isPoBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The keyword at the start of a line, moved past; Field::None when it is none.
Field takeKeyword(SourceCursor& at) {
    size_t start = at.pos;
    while (!at.done() && (std::isalnum(static_cast<unsigned char>(at.peek())) || at.peek() == '_' || at.peek() == '[' ||
                          at.peek() == ']'))
        at.take();
    std::string_view word = at.text.substr(start, at.pos - start);
    if (word == "msgctxt") return Field::Context;
    if (word == "msgid") return Field::Id;
    if (word == "msgid_plural") return Field::Plural;
    if (word == "msgstr" || (word.rfind("msgstr[", 0) == 0 && word.back() == ']')) return Field::Translation;
    return Field::None;
}

// The quoted strings up to the end of the line, added to `text`.
void takeStrings(SourceCursor& at, StringText& text) {
    while (!at.done() && at.peek() != '\n') {
        if (at.peek() != '"') {
            at.take();
            continue;
        }
        at.take();
        while (!at.done() && at.peek() != '"' && at.peek() != '\n') {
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
        text.found = shown ? &found : nullptr;
    }
    void finishField() {
        if (field == Field::Id) emptyId = text.empty();
        text.flush();
        startField(Field::None);
    }
};

}  // namespace

void findPoStringLetters(std::string_view catalogue, const LettersFound& found) {
    SourceCursor at{catalogue};
    Entry entry(found);
    while (!at.done()) {
        while (isPoBlank(at.peek())) at.take();
        char c = at.peek();
        if (c == '"') {
            takeStrings(at, entry.text);  // a continued string
        } else if (c == '#' || c == '\n' || at.done()) {  // a comment or a blank line ends the field
            entry.finishField();
            while (!at.done() && at.peek() != '\n') at.take();
        } else {
            entry.finishField();
            entry.startField(takeKeyword(at));
            if (entry.field != Field::None) takeStrings(at, entry.text);
            while (!at.done() && at.peek() != '\n') at.take();
        }
        if (!at.done()) at.take();  // the newline
    }
    entry.finishField();
}

}  // namespace glyphsmith
