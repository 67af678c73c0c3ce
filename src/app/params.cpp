#include "app/params.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "app/option_table.h"
#include "app/platform.h"


namespace glyphsmith {

namespace {

// Base-10 with optional leading blanks and sign; nothing may follow the
// digits. The empty text reads as 0. Values beyond 32 bits are never legal,
// so the magnitude saturates instead of overflowing.
std::optional<int64_t> readDecimal(const char* text) {
    if (*text == '\0') return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*text))) return std::nullopt;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > (int64_t{1} << 40)) value = int64_t{1} << 40;
    }
    if (*text != '\0') return std::nullopt;
    return negative ? -value : value;
}

// Applies the argument of an option that takes one; false when it is not legal.
bool applyArgument(const OptionRow& row, ParseResult& result, const char* value) {
    const OptionArgument& a = row.argument;
    switch (a.kind) {
        case OptionKind::Text:
            result.params.*a.text = value;
            return true;
        case OptionKind::Number: {
            std::optional<int64_t> number = readDecimal(value);
            if (!number || *number < 0 || !a.legal(*number)) return false;
            a.setNumber(result.params, *number);
            return true;
        }
        case OptionKind::Choice:
            for (size_t i = 0; i < sizeof a.choices / sizeof a.choices[0] && a.choices[i]; ++i) {
                if (std::strcmp(value, a.choices[i]) == 0) {
                    a.setChoice(result.params, i);
                    return true;
                }
            }
            return false;
        case OptionKind::List:
            return a.addItem(result, value);
        default:
            return false;
    }
}

enum class Step { Next, Help, Version, Faces, Error };

// Handles the element at `i`, consuming its argument by advancing `i`;
// stores an error code in `result`. Words that name no option are ignored.
Step scanElement(ParseResult& result, int argc, char** argv, int& i) {
    const OptionRow* row = findOption(argv[i]);
    if (!row) return Step::Next;
    switch (row->argument.kind) {
        case OptionKind::Help: return Step::Help;
        case OptionKind::Version: return Step::Version;
        case OptionKind::Flag:
            row->argument.setFlag(result.params);
            return Step::Next;
        default: break;
    }
    if (i + 1 >= argc) {
        result.errorCode = row->error.code;
        return Step::Error;
    }
    if (row->argument.kind == OptionKind::Faces) {
        result.facesFont = argv[++i];
        return Step::Faces;
    }
    if (applyArgument(*row, result, argv[++i])) return Step::Next;
    result.errorCode = row->itemError.code != 0 ? row->itemError.code : row->error.code;
    return Step::Error;
}

// Cuts outFileName after its last folder separator into outPath and the base name.
bool splitOutputName(Params& params) {
    std::string::size_type slash = params.outFileName.find_last_of(platform::kPathSeparators);
    if (slash != std::string::npos) {
        params.outPath = params.outFileName.substr(0, slash + 1);
        params.outFileName = params.outFileName.substr(slash + 1);
    }
    return !params.outFileName.empty();
}

bool namesALetterSource(const Params& params) {
    return params.ascii || params.zHanCom || params.zHanAll || !params.inputFileName.empty() ||
           !params.codeRanges.empty() || !params.symbols.empty();
}

}  // namespace

ParseResult scanParams(int argc, char** argv) {
    ParseResult result;
    for (int i = 0; i < argc; ++i) {
        switch (scanElement(result, argc, argv, i)) {
            case Step::Next: continue;
            case Step::Help: result.help = true; return result;
            case Step::Version: result.version = true; return result;
            case Step::Faces: result.faces = true; return result;
            case Step::Error: return result;
        }
    }
    if (result.params.fontFile.empty()) result.errorCode = kNoFontError.code;
    return result;
}

int32_t finishParams(Params& params, bool inputReadable) {
    if (!inputReadable) params.inputFileName.clear();
    if (!namesALetterSource(params)) return kNoLettersError.code;
    if (!splitOutputName(params)) return findOption("-o")->error.code;
    return 0;
}

}  // namespace glyphsmith
