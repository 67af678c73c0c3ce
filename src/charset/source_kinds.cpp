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
    if (dot == std::string_view::npos || dot == 0) return SourceKind::Other;
    std::string extension = lowered(base.substr(dot));
    for (const Extension& e : kExtensions)
        if (extension == e.name) return e.kind;
    return SourceKind::Other;
}

void findSourceLetters(SourceKind kind, std::string_view bytes, const LetterFound& found) {
    LettersFound runs{[&found](const FoundLetter* letters, size_t count) {
                          for (size_t i = 0; i < count; ++i) found(letters[i].code, letters[i].line);
                      },
                      found.conversion};
    findSourceLetterRuns(kind, bytes, runs);
}

void findSourceLetterRuns(SourceKind kind, std::string_view bytes, const LettersFound& found) {
    std::string_view text = withoutByteOrderMark(bytes);
    switch (kind) {
        case SourceKind::C: findCLiteralLetters(text, found); return;
        case SourceKind::Json: findJsonStringLetters(text, found); return;
        case SourceKind::Xml: findXmlTextLetters(text, found); return;
        case SourceKind::Gettext: findPoStringLetters(text, found); return;
        case SourceKind::Other: break;
    }
    StringText plain(&found);
    SourceCursor at{text};
    while (!at.done()) {
        uint64_t line = at.line;
        plain.addByte(static_cast<unsigned char>(at.take()), line);
    }
    plain.flush();
}

}  // namespace glyphsmith
