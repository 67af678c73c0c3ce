#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glyphsmith {

struct Params;
struct ParseResult;

// Every command-line option is one row of the option table: the parser, the
// error messages, the help text, the README's option table and the keywords of
// glyphsmith_add_font (cmake/GlyphsmithAddFont.cmake) all follow from it.

enum class OptionKind {
    Flag,     // no argument
    Text,     // one word; a later occurrence replaces it
    Number,   // a base-10 number the row's `legal` accepts; a later occurrence replaces it
    Choice,   // one of the row's words; a later occurrence replaces it
    List,     // a word each time, added to the earlier ones
    Help,     // ends the scan: the help text
    EnglishHelp,  // ends the scan: the help text in English
    Version,  // ends the scan: the version line
    Faces,    // ends the scan: the faces of the font file its argument names
    Sets,     // ends the scan: the character sets --set takes
};

// What the option does with its argument, for the row's kind; the other
// members stay empty.
struct OptionArgument {
    OptionKind kind = OptionKind::Flag;
    void (*setFlag)(Params&) = nullptr;                // Flag
    std::string Params::*text = nullptr;               // Text
    bool (*legalText)(const char*) = nullptr;          // Text: the words it takes; nullptr takes any
    const char* legalTextIs = nullptr;                 // Text: what legalText takes, in words
    bool (*legal)(int64_t) = nullptr;                  // Number; negative values are never legal
    void (*setNumber)(Params&, int64_t) = nullptr;     // Number
    const char* choices[4] = {};                       // Choice: the words, in order
    void (*setChoice)(Params&, size_t) = nullptr;      // Choice: the index of the word given
    bool (*addItem)(ParseResult&, const char*) = nullptr;  // List: false for a bad value
};

// A command-line error: the code scanParams gives and the text after "param error: ".
struct OptionError {
    int32_t code = 0;
    const char* message = nullptr;
};

// The glyphsmith_add_font keyword that passes the option, or why there is none.
// The function passes most as written, from cmake/GlyphsmithAddFontOptions.cmake,
// which is written from the table; those `byHand` it passes itself (file
// names it makes absolute, FORM for the three forms).
struct AddFontKeyword {
    const char* keyword = nullptr;
    const char* noneBecause = nullptr;  // one word
    bool byHand = false;
};

// A run an option does not work in: given other than its default there, the
// option is refused with a command-line error.
struct OptionConflict {
    bool (*holds)(const Params&);          // the run is one of these
    std::string (*has)(const Params&);     // what of the run's command line stands in the way: "-b", "--bpp 4"
    std::string (*because)(const Params&); // why the option cannot work with it
};

// A run an option given on the command line has no effect in, and what it
// needs: "without -b". The run goes on, with a warning.
struct OptionIdle {
    bool (*holds)(const Params&);
    const char* detail;  // follows "OPTION has no effect "
};

// What the rest of the system knows of an option besides how it is read: the
// help, the README, glyphsmith_add_font, the refusals and the fuzz model
// follow from these.
struct OptionRules {
    const char* defaultValue = nullptr;  // the value a run has without the option; nullptr: none to name
    bool letterSource = false;           // adds letters to convert; a run needs one of the letter sources
    const char* requires = nullptr;      // the options it takes effect with, as written: "-c --bpp 8"
    const char* excludes = nullptr;      // the options it never works with: "--compress"
    int64_t (*value)(const Params&) = nullptr;  // a Number row's value in a run, for its conflicts
    const OptionConflict* conflicts = nullptr;  // checked in order once the command line is read
    size_t conflictCount = 0;
    const OptionIdle* idle = nullptr;  // the first that holds is warned of, once the command line is read
    size_t idleCount = 0;
};

struct OptionRow {
    const char* word;  // matched exactly
    OptionArgument argument;
    OptionError error;      // the argument is missing or not legal
    OptionError itemError;  // an argument given but not legal, when that has a code of its own
    // The help lines, UTF-8, without the word column: the first follows the
    // word, further ones (after '\n') the deeper indent. nullptr: no help line.
    const char* help;
    // The same in English, ASCII, for --help and the README's options at a glance; every row has one.
    const char* helpEnglish;
    AddFontKeyword addFont;
    const char* readme;  // the README's "option" cell, without the backquotes: the word and its argument
    OptionRules rules = {};
};

struct OptionRows {
    const OptionRow* first;
    size_t count;
    const OptionRow* begin() const { return first; }
    const OptionRow* end() const { return first + count; }
};

// The rows, in the order of the help text.
OptionRows optionRows();

// The row whose word is `word`, or nullptr.
const OptionRow* findOption(const char* word);

// Whether the option reads the next command-line element.
bool takesArgument(OptionKind kind);

// The options that add letters to convert; a run needs one of them.
bool isLetterSource(const OptionRow& row);

// The first option the run gives other than its default where it cannot
// work, and why; nullptr when there is none.
struct OptionRefusal {
    const OptionRow* row = nullptr;
    const OptionConflict* conflict = nullptr;
};
OptionRefusal refusedOption(const Params& params);

// The runs given options have no effect in, in the table's order: the first
// of each given row's OptionIdle that holds; `given` says which rows the
// command line named (by their index in optionRows()).
struct IdleOption {
    const OptionRow* row;
    const char* detail;
};
std::vector<IdleOption> idleOptions(const Params& params, const std::vector<bool>& given);

// The legal values of a Number or Choice row in words ("9 to 255", "1, 2, 4, 8",
// "box, font"); empty for another kind.
std::string legalValuesOf(const OptionRow& row);

// Errors that belong to no single option.
extern const OptionError kNoFontError;     // no -t
extern const OptionError kNoLettersError;  // no letter source

// The text of a command-line error code, or nullptr for a code that is none.
const char* paramErrorMessage(int32_t code);

}  // namespace glyphsmith
