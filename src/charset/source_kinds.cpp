/*
 * Chooses how an interface source is read from its path's extension and passes its letters to a
 * receiver. findSourceLetters wraps bytes in memory and a letter-by-letter callback into the forms
 * findSourceLetterRuns takes. That function skips a leading byte-order mark, then gives the input
 * to the extractor for its kind, or to findPlainLetters for Other.
 */
#include "charset/source_kinds.h"

#include <cctype>

#include "charset/c_literals.h"
#include "charset/json_strings.h"
#include "charset/po_strings.h"
#include "charset/source_cursor.h"
#include "charset/xml_text.h"

namespace glyphsmith {

namespace {

struct Extension {
    const char* name;
    SourceKind kind;
};

// Names are lower case and keep their dot, as sourceKindOf compares them with a lowered extension
// that starts at its dot.
const Extension kExtensions[] = {
    {".c", SourceKind::C},     {".h", SourceKind::C},      {".cc", SourceKind::C},        {".cpp", SourceKind::C},
    {".cxx", SourceKind::C},   {".hpp", SourceKind::C},    {".hh", SourceKind::C},        {".inc", SourceKind::C},
    {".json", SourceKind::Json}, {".xml", SourceKind::Xml}, {".po", SourceKind::Gettext}, {".pot", SourceKind::Gettext},
};

std::string lowered(std::string_view text) {
    std::string low(text);
    for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low;
}

}  // namespace

SourceKind sourceKindOf(std::string_view path) {
    size_t name = path.find_last_of("/\\");
    std::string_view base = name == std::string_view::npos ? path : path.substr(name + 1);
    size_t dot = base.rfind('.');
    // A dot that opens the file name starts no extension: "dir/.json" is Other, while "a.b/x.PO"
    // gives ".po" and so Gettext.
    if (dot == std::string_view::npos || dot == 0) return SourceKind::Other;
    std::string extension = lowered(base.substr(dot));
    for (const Extension& e : kExtensions)
        if (extension == e.name) return e.kind;
    return SourceKind::Other;
}

void findSourceLetters(SourceKind kind, std::string_view bytes, const LetterFound& found, size_t chunk) {
    LettersFound runs{[&found](const FoundLetter* letters, size_t count) {
                          for (size_t i = 0; i < count; ++i) found(letters[i].code, letters[i].line);
                      },
                      found.conversion};
    findSourceLetterRuns(kind, inputOf(bytes, chunk), runs);
}

namespace {

// Whether the source begins with a UTF-8 byte-order mark.
bool startsWithByteOrderMark(const SourceInput& input) {
    char head[3];
    size_t held = 0;
    // A read may give fewer bytes than asked, so the head fills over several; a source that ends
    // before three bytes has no mark.
    while (held < 3) {
        size_t got = input.read(held, head + held, 3 - held);
        if (got == 0) return false;
        held += got;
    }
    return std::string_view(head, 3) == "\xEF\xBB\xBF";
}

constexpr ByteSet kNewline = ByteSet::of("\n");

void findPlainLetters(const SourceInput& input, const LettersFound& found) {
    StringText plain(&found);
    SourceCursor at(input);
    while (!at.done()) {
        if (size_t run = at.runOutside(kNewline); run > 0) {
            plain.addBytes(at.here(), run, at.line);
            at.advance(run);
            continue;
        }
        // Read in its own statement: as arguments of one call, at.line and at.take() would be
        // evaluated in no fixed order.
        uint64_t line = at.line;
        plain.addByte(static_cast<unsigned char>(at.take()), line);
    }
    plain.flush();
}

}  // namespace

void findSourceLetterRuns(SourceKind kind, const SourceInput& input, const LettersFound& found) {
    SourceInput text = input;
    if (startsWithByteOrderMark(input)) {  // read past it; it holds no newline, and is valid UTF-8
        // Calls the caller's `input`, not `text`, which would call itself; offset 0 now reads byte
        // 3.
        text.read = [&input](uint64_t offset, char* into, size_t size) { return input.read(offset + 3, into, size); };
    }
    switch (kind) {
        case SourceKind::C: findCLiteralLetters(text, found); return;
        case SourceKind::Json: findJsonStringLetters(text, found); return;
        case SourceKind::Xml: findXmlTextLetters(text, found); return;
        case SourceKind::Gettext: findPoStringLetters(text, found); return;
        case SourceKind::Other: findPlainLetters(text, found); return;
    }
}

}  // namespace glyphsmith
