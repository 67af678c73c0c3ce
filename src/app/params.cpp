#include "app/params.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "app/option_table.h"
#include "app/platform.h"
#include "app/shown_text.h"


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
            if (a.legalText && !a.legalText(value)) return false;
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

enum class Step { Next, Help, Version, Faces, Sets, Error };

// "-t FONT" for -t: how the option is written, from the README cell of its row.
std::string writtenForm(const OptionRow& row) { return row.readme; }

// "PIXELS" for --size: the placeholder of its argument.
std::string placeholderOf(const OptionRow& row) {
    std::string cell = row.readme;
    std::string::size_type space = cell.find(' ');
    return space == std::string::npos ? std::string() : cell.substr(space + 1);
}

// "write --size PIXELS (PIXELS: 9 to 255)": how a value the row takes is written.
std::string howToWrite(const OptionRow& row) {
    std::string legal = legalValuesOf(row);
    if (legal.empty() && row.argument.legalTextIs) legal = row.argument.legalTextIs;
    std::string text = "write " + writtenForm(row);
    if (!legal.empty()) text += " (" + placeholderOf(row) + ": " + legal + ")";
    return text;
}

std::string missingValueDetail(const OptionRow& row) {
    return std::string(row.word) + " has no value after it: " + howToWrite(row);
}

std::string refusedValueDetail(const OptionRow& row, const char* value) {
    std::string shown = *value ? shownText(value) : "\"\"";
    return std::string(row.word) + " " + shown + " is refused: " + howToWrite(row);
}

// What the scan saw besides the options' values, for the warnings.
struct Sightings {
    std::vector<std::string> unknownWords;  // starting with '-'
    std::vector<std::string> inputNames;    // every -i argument, in order
    std::vector<bool> given = std::vector<bool>(optionRows().count);  // by the row's index
};

void noteOption(Sightings& seen, const OptionRow& row, const char* argument) {
    seen.given[static_cast<size_t>(&row - optionRows().begin())] = true;
    if (argument && std::strcmp(row.word, "-i") == 0) seen.inputNames.emplace_back(argument);
}

// Handles the element at `i`, consuming its argument by advancing `i`;
// stores an error code in `result`. Words that name no option are ignored;
// those that start with '-' are noted, except the program's name.
Step scanElement(ParseResult& result, Sightings& seen, int argc, char** argv, int& i) {
    const OptionRow* row = findOption(argv[i]);
    if (!row) {
        if (i > 0 && argv[i][0] == '-') seen.unknownWords.emplace_back(argv[i]);
        return Step::Next;
    }
    switch (row->argument.kind) {
        case OptionKind::Help: return Step::Help;
        case OptionKind::EnglishHelp: result.englishHelp = true; return Step::Help;
        case OptionKind::Version: return Step::Version;
        case OptionKind::Sets: return Step::Sets;
        case OptionKind::Flag:
            noteOption(seen, *row, nullptr);
            row->argument.setFlag(result.params);
            return Step::Next;
        default: break;
    }
    if (i + 1 >= argc) {
        result.errorCode = row->error.code;
        result.errorDetail = missingValueDetail(*row);
        return Step::Error;
    }
    if (row->argument.kind == OptionKind::Faces) {
        result.facesFont = argv[++i];
        return Step::Faces;
    }
    noteOption(seen, *row, argv[i + 1]);
    if (applyArgument(*row, result, argv[++i])) return Step::Next;
    result.errorCode = row->itemError.code != 0 ? row->itemError.code : row->error.code;
    // A bad -r item is named by the message itself.
    if (row->itemError.code == 0) result.errorDetail = refusedValueDetail(*row, argv[i]);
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
           !params.codeRanges.empty() || !params.standardSets.empty() || !params.symbols.empty() || !params.stringSources.empty();
}

// The warnings about the words seen; those that depend on the whole command
// line (an option whose effect a later word could give) only once it is all read.
void addWarnings(ParseResult& result, Sightings& seen, bool scannedAll) {
    using Kind = ParamWarning::Kind;
    if (!seen.unknownWords.empty()) result.warnings.push_back({Kind::UnknownWords, std::move(seen.unknownWords), ""});
    if (!scannedAll) return;
    const Params& p = result.params;
    for (const IdleOption& idle : idleOptions(p, seen.given))
        result.warnings.push_back({Kind::WithoutEffect, {idle.row->word}, idle.detail});
    if (seen.inputNames.size() > 1) {
        std::string used = seen.inputNames.back();
        seen.inputNames.pop_back();
        result.warnings.push_back({Kind::InputReplaced, std::move(seen.inputNames), used});
    }
}

// "OPTION VALUE" for an unknown word OPTION=VALUE whose OPTION takes an
// argument, "OPTION" when it takes none; empty for any other word.
std::string joinedValueFix(const std::string& word) {
    std::string::size_type equals = word.find('=');
    if (equals == std::string::npos) return {};
    std::string option = word.substr(0, equals);
    const OptionRow* row = findOption(option.c_str());
    if (!row) return {};
    if (!takesArgument(row->argument.kind)) return option;
    return option + " " + word.substr(equals + 1);
}

// A word as its option is compared: without leading dashes, in lower case.
std::string comparedForm(const std::string& word) {
    std::string form;
    size_t start = word.find_first_not_of('-');
    for (size_t i = start == std::string::npos ? word.size() : start; i < word.size(); ++i)
        form += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    return form;
}

// Letters to change, insert or drop to turn one word into the other (up to a small limit).
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The option an unknown word (its "=VALUE" aside) was probably meant to be:
// the same letters with other dashes or case (-bpp, --zhancom, --Size), or,
// for a longer word, one letter off (--sise, --zHanComm); nullptr when none.
const OptionRow* nearMiss(const std::string& word) {
    std::string form = comparedForm(word.substr(0, word.find('=')));
    if (form.empty()) return nullptr;
    const OptionRow* best = nullptr;
    size_t bestDistance = form.size() >= 8 ? 3 : form.size() >= 4 ? 2 : 1;
    for (const OptionRow& row : optionRows()) {
        size_t distance = editDistance(form, comparedForm(row.word));
        if (distance < bestDistance) {
            best = &row;
            bestDistance = distance;
        }
    }
    return best;
}

// An option given other than its default in a run its rules rule out (such
// as --stride with -b): the code of the first such row, the reason in badItem,
// what to change in errorDetail; false when there is none.
bool refuseConflicts(ParseResult& result) {
    OptionRefusal refusal = refusedOption(result.params);
    if (!refusal.row) return false;
    const OptionRow& row = *refusal.row;
    const OptionRules& rules = row.rules;
    const Params& p = result.params;
    result.errorCode = row.error.code;
    result.badItem = std::string(" (other than ") + rules.defaultValue + " only with " + rules.requires + ": " +
                     refusal.conflict->because(p) + ")";
    result.errorDetail = std::string(row.word) + " " + std::to_string(rules.value(p)) + " takes effect only with " +
                         rules.requires + (rules.excludes ? std::string(" and no ") + rules.excludes : std::string()) +
                         ", and this run has " + refusal.conflict->has(p) + ": change that, or leave " + row.word + " out";
    return true;
}

// LVGL's binary font has no field for a run-time fallback: the error code and
// its reason in badItem; false when there is nothing to refuse.
bool refuseRunTimeFallback(ParseResult& result) {
    const Params& p = result.params;
    if (p.form != OutputForm::LvglBinary || p.lvFallback.empty()) return false;
    result.errorCode = findOption("--lv-fallback")->error.code;
    result.badItem = " (not with --binfont: LVGL's binary font has no field for it; set lv_font_t.fallback after "
                     "loading the font)";
    result.errorDetail = "--lv-fallback " + p.lvFallback +
                         " takes effect only with -c or -b: leave it out, or set the fallback in your code";
    return true;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + shownText(word);
    return text;
}

}  // namespace

ParseResult scanParams(int argc, char** argv) {
    ParseResult result;
    Sightings seen;
    for (int i = 0; i < argc; ++i) {
        switch (scanElement(result, seen, argc, argv, i)) {
            case Step::Next: continue;
            case Step::Help: result.help = true; return result;
            case Step::Version: result.version = true; return result;
            case Step::Faces: result.faces = true; return result;
            case Step::Sets: result.sets = true; return result;
            case Step::Error: addWarnings(result, seen, false); return result;
        }
    }
    if (result.params.fontFile.empty()) result.errorCode = kNoFontError.code;
    else if (!refuseConflicts(result)) refuseRunTimeFallback(result);
    addWarnings(result, seen, true);
    return result;
}

std::string paramWarningText(const ParamWarning& warning) {
    switch (warning.kind) {
        case ParamWarning::Kind::UnknownWords: {
            std::string text = warning.words.size() == 1 ? "not an option, ignored: " : "not options, ignored: ";
            for (size_t i = 0; i < warning.words.size(); ++i) {
                text += (i == 0 ? "" : ", ") + shownText(warning.words[i]);
                std::string fix = joinedValueFix(warning.words[i]);
                if (!fix.empty()) {
                    text += " (write \"" + shownText(fix) + "\")";
                } else if (const OptionRow* meant = nearMiss(warning.words[i])) {
                    std::string::size_type equals = warning.words[i].find('=');
                    if (equals != std::string::npos && takesArgument(meant->argument.kind))
                        text += " (write \"" + std::string(meant->word) + " " + shownText(warning.words[i].substr(equals + 1)) + "\")";
                    else
                        text += " (did you mean " + std::string(meant->word) + "?)";
                }
            }
            return text;
        }
        case ParamWarning::Kind::WithoutEffect:
            return joined(warning.words) + " has no effect " + warning.detail;
        case ParamWarning::Kind::InputReplaced:
            return "-i given more than once: only the last, " + shownText(warning.detail) + ", is read; " +
                   joined(warning.words) + (warning.words.size() == 1 ? " is" : " are") + " not used";
    }
    return {};
}

std::string takeOffKnownExtension(Params& params) {
    std::string& name = params.outFileName;
    for (const char* extension : {".c", ".h", ".bin", ".fnt"}) {
        size_t length = std::strlen(extension);
        if (name.size() > length && name.compare(name.size() - length, length, extension) == 0) {
            name.erase(name.size() - length);
            return extension;
        }
    }
    return {};
}

std::string finishErrorDetail(int32_t code, const Params& params) {
    if (code == kNoLettersError.code) {
        std::string sources;
        for (const OptionRow& row : optionRows())
            if (isLetterSource(row)) sources += (sources.empty() ? "" : ", ") + writtenForm(row);
        return "name the letters to convert with at least one of " + sources;
    }
    if (code == kNoFontError.code) return "name the font to convert with -t FONT";
    if (code == findOption("-o")->error.code)
        return "-o " + shownText(params.outPath) + " names a folder but no file: write -o " +
               shownText(params.outPath) + "NAME";
    return {};
}

int32_t finishParams(Params& params, bool inputReadable) {
    if (!inputReadable) params.inputFileName.clear();
    if (!namesALetterSource(params)) return kNoLettersError.code;
    if (!splitOutputName(params)) return findOption("-o")->error.code;
    return 0;
}

}  // namespace glyphsmith
