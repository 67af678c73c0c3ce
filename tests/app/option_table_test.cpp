/*
 * Holds the option table from optionRows() against the other places that describe the same
 * options: the error texts, both help texts, docs/options.md, README.md and the CMake files. Small
 * readers cut those files into cells, meanings or keyword sets, and the tests compare them with
 * the rows, often in both directions, so that a missing entry and a surplus one both fail. The
 * files are read as plain text from below kSourceDir. TheCheckersSeeWhatTheyRead tests the readers
 * themselves on known text, because a reader that finds too little could let a comparison pass.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/option_table.h"
#include "option_docs/option_docs.h"
#include "app/usage_text.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// The build has to define the macro as a string. The paths appended to it begin with '/', so it
// needs no slash at its end.
const std::string kSourceDir = GS_SOURCE_DIR;

// The error texts are what users' scripts match: each code keeps its text to the byte.
TEST(OptionTable, ErrorTextsByCode) {
    // The codes run without a gap from -1 to -30, and the last loop of this test probes the values
    // just outside, 0 and -31. A new code -31 therefore needs an entry here and another number in
    // that loop.
    const std::map<int32_t, std::string> texts = {
        {-1, "\"-o\" Can not find a output file name"},
        {-2, "\"-i\" Can not find a input file name"},
        {-3, "\"-t\" Can not find a truetype font file"},
        {-4, "\"--size\" Font size no support, range:8 < size < 256"},
        {-5, "\"--bpp\" Font bpp no support, legal: 1,2,4,8"},
        {-6, "\"--level\" Font c level no support legal: 0,1"},
        {-7, "Please use \"-t\" to appoint a input font file"},
        {-8, "No any characters can be convered!"},
        {-9, "\"--cache\" Descriptor cache size no support, range:0 <= entries <= 4096"},
        {-10, "\"--fallback\" Can not find a fallback font file"},
        {-11, "\"-r\" Can not find a code point list"},
        {-12, "\"-r\" Bad code point list item, legal: decimal or 0x hex codes and FIRST-LAST ranges, comma "
              "separated: "},
        {-13, "\"--symbols\" Can not find a text"},
        {-14, "\"--metrics\" Letter spacing no support, legal: box, font"},
        {-15, "\"-j\" Worker thread count no support, range:0 <= N <= 1024 (0: one per core)"},
        {-16, "\"--read-function\" Can not find a C function name"},
        {-17, "\"--faces\" Can not find a font file"},
        {-18, "\"--hinting\" Glyph hinting no support, legal: font, light, none"},
        {-19, "\"--kerning\" Letter pair spacing no support, legal: font, none"},
        {-20, "\"--strings\" Can not find a source file or folder"},
        {-21, "\"--stride\" Bitmap row stride no support, legal: 1,4,8,16,32,64"},
        {-22, "\"--align\" Bitmap start address no support, legal: 1,4,8,16,32,64"},
        {-23, "\"--set\" Can not find a character set name"},
        {-24, "\"--set\" Unknown character set, \"--sets\" lists them: "},
        {-25, "\"--preview\" Can not find a picture file name"},
        {-26, "\"--preview-text\" Can not find a text"},
        {-27, "\"--preview-scale\" Preview scale no support, range:1 <= scale <= 16"},
        {-28, "\"--sheet\" Can not find a picture file name"},
        {-29, "\"--color-format\" Colour glyph format no support, legal: argb8888, rgb565a8"},
        {-30, "\"--lv-fallback\" Can not find a C font object name"},
    };
    for (const auto& [code, text] : texts) {
        const char* message = paramErrorMessage(code);
        // Stops the test on null, since comparing a null char pointer with a std::string in the
        // next check would be undefined.
        ASSERT_NE(message, nullptr) << code;
        EXPECT_EQ(message, text) << code;
    }
    for (int32_t none : {0, -31, 1, -100}) EXPECT_EQ(paramErrorMessage(none), nullptr) << none;
}

// Each code names one error, and the options that read an argument have one.
TEST(OptionTable, RowsAreWellFormed) {
    // These two errors belong to no row, so their codes go in first: a row that reuses either one
    // then fails its insert below.
    std::set<int32_t> codes = {kNoFontError.code, kNoLettersError.code};
    std::set<std::string> words;
    for (const OptionRow& row : optionRows()) {
        SCOPED_TRACE(row.word);
        EXPECT_TRUE(words.insert(row.word).second) << "a word in two rows";
        EXPECT_EQ(row.word[0], '-');
        const OptionArgument& a = row.argument;
        if (takesArgument(a.kind)) {
            EXPECT_LT(row.error.code, 0);
            EXPECT_TRUE(row.error.message && *row.error.message);
            EXPECT_TRUE(codes.insert(row.error.code).second) << "code " << row.error.code << " twice";
        } else {
            // An option that reads no argument has no value to refuse, so both codes of its row
            // must be 0, which stands for no error.
            EXPECT_EQ(row.error.code, 0);
            EXPECT_EQ(row.itemError.code, 0);
        }
        // A row can own a second error for one bad item of its argument. Its code goes into the
        // same set, so it may not equal a row's main code, another item code or the two put in at
        // the start.
        if (row.itemError.code != 0) {
            EXPECT_TRUE(row.itemError.message && *row.itemError.message);
            EXPECT_TRUE(codes.insert(row.itemError.code).second) << "code " << row.itemError.code << " twice";
        }
        // Each kind that stores a value must carry the member the value goes through; the last
        // five need none here. With no default label, a compiler that warns about unhandled
        // enumerators points to this switch when a kind is added.
        switch (a.kind) {
            case OptionKind::Flag: EXPECT_NE(a.setFlag, nullptr); break;
            case OptionKind::Text: EXPECT_NE(a.text, nullptr); break;
            case OptionKind::Number: EXPECT_TRUE(a.legal && a.setNumber); break;
            case OptionKind::Choice: EXPECT_TRUE(a.choices[0] && a.setChoice); break;
            case OptionKind::List: EXPECT_NE(a.addItem, nullptr); break;
            case OptionKind::Help:
            case OptionKind::EnglishHelp:
            case OptionKind::Version:
            case OptionKind::Faces:
            case OptionKind::Sets: break;
        }
        // The two null tests must differ, so exactly one of the pointers is set: a row with both
        // or with neither fails.
        EXPECT_NE(row.addFont.keyword == nullptr, row.addFont.noneBecause == nullptr)
            << "a glyphsmith_add_font keyword, or the word why there is none";
        if (row.addFont.noneBecause) {
            std::string because = row.addFont.noneBecause;
            EXPECT_FALSE(because.empty());
            EXPECT_EQ(because.find(' '), std::string::npos) << "one word";
        }
        // Compares addresses: the lookup has to hand back the table's own row, not a copy of it.
        EXPECT_EQ(findOption(row.word), &row);
    }
    // The lookup takes the whole word exactly: a capital letter, a trailing '=' or an empty word
    // finds no row.
    EXPECT_EQ(findOption("--Size"), nullptr);
    EXPECT_EQ(findOption("--size="), nullptr);
    EXPECT_EQ(findOption(""), nullptr);
}

// The full option table is docs/options.md's; the README has one line each.
const char kOptionsPage[] = "/docs/options.md";

// The rows of docs/options.md's "| option | meaning | example |" table: the
// first cell of each, without its backquotes.
std::vector<std::string> readmeOptionCells() {
    std::istringstream readme(readFileBytes(kSourceDir + kOptionsPage));
    std::vector<std::string> cells;
    std::string line;
    // Lines before the exact header line are skipped, so text and other tables earlier in the page
    // are not read as options.
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "| option | meaning | example |") {
            inTable = true;
            std::getline(readme, line);  // |---|---|---|
            continue;
        }
        if (!inTable) continue;
        // The first line that does not begin a row ends the reading, so a later table with the
        // same header is not looked at.
        if (line.rfind("| ", 0) != 0) break;
        // The cell starts at position 2 and runs to the next " |". For a backquoted --ascii that
        // bar is found at 11, so 9 characters are taken, the word and its two backquotes, which
        // the next line strips.
        std::string cell = line.substr(2, line.find(" |", 2) - 2);
        if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') cell = cell.substr(1, cell.size() - 2);
        cells.push_back(cell);
    }
    return cells;
}

TEST(OptionTable, ReadmeHasARowForEveryOptionAndNoOther) {
    std::vector<std::string> cells = readmeOptionCells();
    ASSERT_FALSE(cells.empty()) << "no \"| option | meaning | example |\" table in docs/options.md";
    std::set<std::string> readme(cells.begin(), cells.end());
    // A set drops repeats, so a smaller count than the list's shows a row written twice.
    EXPECT_EQ(readme.size(), cells.size()) << "an option twice in the README";
    std::set<std::string> table;
    for (const OptionRow& row : optionRows()) {
        SCOPED_TRACE(row.word);
        std::string cell = row.readme;
        table.insert(cell);
        EXPECT_TRUE(readme.count(cell)) << "README.md has no row `" << cell << "`";
        // The cell is the word, then a placeholder when the option reads an argument.
        std::string word = cell.substr(0, cell.find(' '));
        EXPECT_EQ(word, row.word);
        // The cell "--size PIXELS" is longer than its word, so the option must read an argument;
        // for a bare "--ascii" both lengths are equal and it must not.
        EXPECT_EQ(cell.size() > word.size(), takesArgument(row.argument.kind)) << cell;
    }
    for (const std::string& cell : cells) EXPECT_TRUE(table.count(cell)) << "README.md row `" << cell << "` is no option";
}

// docs/options.md's "| option | meaning | example |" rows: option cell (without its
// backquotes) to meaning cell.
std::map<std::string, std::string> readmeMeanings() {
    std::istringstream readme(readFileBytes(kSourceDir + kOptionsPage));
    std::map<std::string, std::string> meanings;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "| option | meaning | example |") {
            inTable = true;
            std::getline(readme, line);
            continue;
        }
        if (!inTable) continue;
        // Stricter than the reader above: a row must open with a backquote, because the key is cut
        // out between the pair.
        if (line.rfind("| `", 0) != 0) break;
        size_t close = line.find("` | ", 3);
        // The last bar with a blank on both sides stands before the example cell, as the row's
        // closing bar has no blank after it. A bar inside the meaning would stay part of the
        // meaning.
        size_t end = line.rfind(" | ");
        if (close == std::string::npos || end <= close) continue;
        // The meaning begins 4 characters after the closing backquote. With close at 10 and end at
        // 15, the key is the 7 characters from position 3 and the meaning is the single character
        // at 14.
        meanings[line.substr(3, close - 3)] = line.substr(close + 4, end - close - 4);
    }
    return meanings;
}

// The numbers of a row's legal values ("9 to 255" gives 9 and 255).
std::vector<std::string> legalNumbers(const OptionRow& row) {
    std::vector<std::string> numbers;
    std::string legal = legalValuesOf(row), number;
    // The added blank closes a number that ends the text; without it "9 to 255" would give only 9.
    for (char c : legal + " ") {
        if (std::isdigit(static_cast<unsigned char>(c))) number += c;
        else if (!number.empty()) numbers.push_back(number), number.clear();
    }
    return numbers;
}

// `word` in `text` not inside a longer run of letters, digits or '-'.
bool hasWord(const std::string& text, const std::string& word) {
    // An underscore counts as part of a word too. The bytes of a Chinese letter do not in the C
    // locale, so a choice written directly between Chinese letters is still found.
    auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
    // A hit inside a longer word only moves the search on by one: in "1024 or 24" the 24 at
    // position 2 is refused because of the 0 before it, and the one at 8 is taken.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool before = at > 0 && inWord(text[at - 1]);
        bool after = at + word.size() < text.size() && inWord(text[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// How the README and the English help name a default: "default 24",
// "default `myFont`", "4 (default)", "`box` (default, ...)".
bool namesDefault(const std::string& text, const std::string& value) {
    for (const std::string& form : {"default " + value, "default `" + value + "`", value + " (default",
                                    "`" + value + "` (default"})
        if (text.find(form) != std::string::npos) return true;
    return false;
}

// The README's rows and the help follow the table's rules cell by cell: the
// default, what the option takes effect with, and the legal values.
TEST(OptionTable, ReadmeAndHelpSayWhatTheRowsHold) {
    const std::map<std::string, std::string> meanings = readmeMeanings();
    ASSERT_FALSE(meanings.empty()) << "no option rows read from docs/options.md";
    for (const OptionRow& row : optionRows()) {
        SCOPED_TRACE(row.word);
        auto found = meanings.find(row.readme);
        // Leaves the test when the row is missing, because the next line reads through the
        // iterator.
        ASSERT_NE(found, meanings.end()) << "README.md has no row `" << row.readme << "`";
        const std::string& readme = found->second;
        const std::string english = row.helpEnglish;
        // The Chinese text may be null and then counts as empty, so a row with a default but no
        // such text fails below. The English text is not tested for null, so each row must have
        // one.
        const std::string chinese = row.help ? row.help : "";
        const OptionRules& rules = row.rules;
        if (rules.defaultValue) {
            const std::string value = rules.defaultValue;
            EXPECT_TRUE(namesDefault(readme, value)) << "README: no default " << value << " in: " << readme;
            EXPECT_TRUE(namesDefault(english, value)) << "--help: no default " << value << " in: " << english;
            // Three wordings are accepted in Chinese: the value followed by a bracket that opens
            // with the word for default, or one of two phrases directly before the value.
            EXPECT_TRUE(chinese.find(value + "(默认值") != std::string::npos ||
                        chinese.find("默认值" + value) != std::string::npos ||
                        chinese.find("默认为" + value) != std::string::npos)
                << "-h: no default " << value << " in: " << chinese;
        }
        if (rules.requires) {
            // rfind with start 0 can match only at the beginning, so the meaning has to open with
            // the condition. The help may name it anywhere.
            EXPECT_EQ(readme.rfind(std::string("with `") + rules.requires + "`", 0), 0u) << readme;
            EXPECT_NE(english.find(std::string("with ") + rules.requires), std::string::npos) << english;
        }
        // Only the page is checked for these numbers: for --size, both 9 and 255 must stand there
        // as whole words.
        if (row.argument.kind == OptionKind::Number)
            for (const std::string& number : legalNumbers(row))
                EXPECT_TRUE(hasWord(readme, number)) << "README: no legal value " << number << " in: " << readme;
        if (row.argument.kind == OptionKind::Choice)
            for (const char* choice : row.argument.choices) {
                // choices is an array of fixed length, and its unused places are null.
                if (!choice) continue;
                EXPECT_NE(readme.find(std::string("`") + choice + "`"), std::string::npos) << choice << " in: " << readme;
                EXPECT_TRUE(hasWord(english, choice)) << choice << " in: " << english;
                EXPECT_TRUE(hasWord(chinese, choice)) << choice << " in: " << chinese;
            }
        EXPECT_FALSE(rules.excludes && !rules.requires) << "an option that excludes others says what it takes effect with";
        // Both sides must be true or both false, so conflicts with no value to compare fail, and
        // so does a value that no conflict uses.
        EXPECT_EQ(rules.conflictCount > 0, rules.value != nullptr) << "a row's conflicts compare its value with the default";
    }
}

// README.md's "| option | what it does |" rows: option cell (without its
// backquotes) and meaning cell, in order.
std::vector<std::pair<std::string, std::string>> readmeGlance() {
    std::istringstream readme(readFileBytes(kSourceDir + "/README.md"));
    std::vector<std::pair<std::string, std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "| option | what it does |") {
            inTable = true;
            std::getline(readme, line);
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("| `", 0) != 0) break;
        size_t close = line.find("` | ", 3);
        // The meaning is the last cell of this table, so it ends at the row's closing bar, matched
        // without a blank after it.
        size_t end = line.rfind(" |");
        if (close == std::string::npos || end <= close) continue;
        // A list of pairs and not a map, since the comparison with the written text depends on the
        // order and has to show repeats.
        rows.emplace_back(line.substr(3, close - 3), line.substr(close + 4, end - close - 4));
    }
    return rows;
}

// The README's options at a glance and the keywords of glyphsmith_add_font are
// written from the table: a changed row fails here until the files are written again.
TEST(OptionTable, TheFilesWrittenFromTheTableAreCurrent) {
    std::vector<std::pair<std::string, std::string>> glance = readmeGlance();
    ASSERT_FALSE(glance.empty()) << "no \"| option | what it does |\" table in README.md";
    std::string readme;
    // Puts the cells back into the form the rows are written in, so only the rows are compared and
    // the rest of README.md can change freely.
    for (const auto& [cell, meaning] : glance) readme += "| `" + cell + "` | " + meaning + " |\n";
    EXPECT_EQ(readme, readmeGlanceText()) << "README.md's options at a glance: run scripts/refresh-golden.sh";
    // This file is compared as a whole, so an edit by hand fails here too, even one in a comment.
    EXPECT_EQ(readFileBytes(kSourceDir + "/cmake/GlyphsmithAddFontOptions.cmake"), addFontOptionsText())
        << "cmake/GlyphsmithAddFontOptions.cmake: run scripts/refresh-golden.sh";
}

// The help's tips line names exactly the letter sources (the golden help pins the count word).
TEST(OptionTable, TheTipsNameEveryLetterSource) {
    std::string sources;
    // Joins the words in table order with one blank between them, so moving a row changes the text
    // the help must hold.
    for (const OptionRow& row : optionRows())
        if (isLetterSource(row)) sources += std::string(sources.empty() ? "" : " ") + row.word;
    const std::string& chinese = usageTextUtf8();
    size_t tips = chinese.find("Tips: " + sources);
    ASSERT_NE(tips, std::string::npos) << chinese;
    // Skips the 6 bytes of "Tips: ", the list and a count word of one Chinese letter, 3 bytes in
    // UTF-8. The phrase must begin right there, which fixes the length of the count word but not
    // its value. From eleven sources on, the count takes two letters and this sum no longer fits.
    EXPECT_EQ(chinese.find("个选项中请至少指定一个选项", tips), tips + 6 + sources.size() + std::string("八").size());
    EXPECT_NE(usageTextEnglish().find("give at least one of " + sources + ","), std::string::npos);
}

// glyphsmith_add_font's keywords: those of its cmake_parse_arguments call (all
// three lists) and those its usage comment names.
struct AddFontKeywords {
    // Taken from the quoted lists of the call, without the items that hold a variable reference.
    std::set<std::string> parsed;
    // The third list; empty when the call does not hold exactly three quoted strings.
    std::set<std::string> multiValue;
    std::set<std::string> usage;
    std::string text;  // the whole file
};

// CMake separates list items with semicolons. Empty items are dropped, so an empty list gives an
// empty set and not a set with one empty word.
std::set<std::string> splitList(const std::string& list) {
    std::set<std::string> words;
    std::istringstream in(list);
    for (std::string word; std::getline(in, word, ';');)
        if (!word.empty()) words.insert(word);
    return words;
}

// Reads the CMake file as text, without running CMake: first the quoted strings of the call, then
// the comment that shows how the function is used. The quoting and layout of that file are
// therefore something this reader relies on.
AddFontKeywords addFontKeywords() {
    AddFontKeywords k;
    k.text = readFileBytes(kSourceDir + "/cmake/GlyphsmithAddFont.cmake");
    size_t call = k.text.find("cmake_parse_arguments(");
    // The call ends at the first closing bracket, so none may stand inside its lists. If the call
    // is missing, this search starts past the end and finds nothing either.
    size_t end = k.text.find(')', call);
    // The sets stay empty, which AddFontKeywordsMatchTheRowsBothWays reports as a missing call.
    if (call == std::string::npos || end == std::string::npos) return k;
    std::vector<std::string> lists;
    // npos is the largest size_t, so the comparison with end also stops the loop when no quote is
    // left.
    for (size_t open = k.text.find('"', call); open < end; open = k.text.find('"', open)) {
        size_t close = k.text.find('"', open + 1);
        lists.push_back(k.text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    for (const std::string& list : lists)
        for (const std::string& word : splitList(list))
            if (word.find('$') == std::string::npos) k.parsed.insert(word);  // not the lists written from the table
    // cmake_parse_arguments takes flags, one-value keywords and multi-value keywords in that
    // order. Its prefix has to stay unquoted: a fourth quoted string would leave multiValue empty.
    if (lists.size() == 3) k.multiValue = splitList(lists[2]);

    // "# glyphsmith_add_font(TARGET <target> ... [COMPRESS])", over several comment lines.
    std::istringstream in(k.text);
    std::string line;
    bool inUsage = false;
    while (std::getline(in, line)) {
        if (line.rfind("# glyphsmith_add_font(", 0) == 0) inUsage = true;
        if (!inUsage) continue;
        // Collects runs of capitals and underscores. "TARGET <target>" gives TARGET, as the run
        // stops at the blank after 6 letters and the small letters are passed over. A digit ends a
        // run as well, so a keyword with a digit in it would be cut short.
        for (size_t i = 0; i < line.size();) {
            if (std::isupper(static_cast<unsigned char>(line[i])) && (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])))) {
                size_t j = i;
                while (j < line.size() && (std::isupper(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
                // Drops single capitals and runs that go on in small letters, such as the start of
                // an ordinary sentence.
                if (j - i > 1 && (j == line.size() || !std::islower(static_cast<unsigned char>(line[j]))))
                    k.usage.insert(line.substr(i, j - i));
                i = j;
            } else {
                ++i;
            }
        }
        // The first usage line that ends in ')' is the last one read, so no earlier line of the
        // comment may end that way.
        if (!line.empty() && line.back() == ')') break;
    }
    return k;
}

// Whether `word` stands in `text` as a word of its own (after a blank or ':').
bool passes(const std::string& text, const std::string& word) {
    // Narrower than hasWord, because only the borders listed below count. The start and the end of
    // the text are treated as blanks.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        char before = at == 0 ? ' ' : text[at - 1];
        char after = at + word.size() < text.size() ? text[at + word.size()] : ' ';
        if ((before == ' ' || before == ':') && (after == ' ' || after == ')' || after == '\n')) return true;
    }
    return false;
}

// The keywords glyphsmith_add_font passes by hand are those of its rows marked so,
// and those it passes as written (from the written file) every other row's; each once.
TEST(OptionTable, AddFontKeywordsMatchTheRowsBothWays) {
    AddFontKeywords k = addFontKeywords();
    ASSERT_FALSE(k.parsed.empty()) << "no cmake_parse_arguments call in cmake/GlyphsmithAddFont.cmake";
    ASSERT_FALSE(k.usage.empty()) << "no usage comment in cmake/GlyphsmithAddFont.cmake";
    // the target that gets the font's source; the targets whose sources --strings reads
    std::set<std::string> byHand = {"TARGET", "STRINGS_FROM"};
    const std::string written = addFontOptionsText();
    for (const OptionRow& row : optionRows()) {
        if (!row.addFont.keyword) continue;
        SCOPED_TRACE(row.word);
        const std::string keyword = row.addFont.keyword;
        // The written file pairs keyword and option as " KEYWORD:--word". The blank in front keeps
        // a keyword from matching the tail of a longer one.
        const bool passedAsWritten = written.find(" " + keyword + ":" + row.word) != std::string::npos;
        EXPECT_NE(passedAsWritten, row.addFont.byHand) << keyword << " is passed both ways, or neither";
        if (!row.addFont.byHand) continue;
        byHand.insert(keyword);
        EXPECT_TRUE(k.parsed.count(keyword)) << "glyphsmith_add_font reads no " << keyword;
        EXPECT_EQ(k.multiValue.count(keyword) == 1, row.argument.kind == OptionKind::List)
            << keyword << ": a repeatable option takes a list of values";
        EXPECT_TRUE(passes(k.text, row.word)) << "glyphsmith_add_font never passes " << row.word;
    }
    // Compared before the next two words are added, because the call itself does not list those.
    EXPECT_EQ(k.parsed, byHand) << "glyphsmith_add_font reads a keyword of no row by hand";
    byHand.insert("KEYWORD");  // the usage comment's stand-in for the written ones
    byHand.insert("SIZE");     // written, but required, so the usage names it
    EXPECT_EQ(k.usage, byHand) << "the usage comment and cmake_parse_arguments name different keywords";
}

// The readers above find what they look for, and miss what is not there.
TEST(OptionTable, TheCheckersSeeWhatTheyRead) {
    EXPECT_TRUE(passes("list(APPEND args --size ${x})", "--size"));
    EXPECT_TRUE(passes("foreach(flag ASCII:--ascii)", "--ascii"));
    EXPECT_FALSE(passes("list(APPEND args --sizes)", "--size"));
    EXPECT_FALSE(passes("x-t y", "-t"));
    AddFontKeywords k = addFontKeywords();
    for (const char* keyword : {"TARGET", "SHEET"}) {  // the usage comment's first and last
        EXPECT_TRUE(k.usage.count(keyword)) << keyword;
        EXPECT_TRUE(k.parsed.count(keyword)) << keyword;
    }
    // A brace would mean that a variable reference got past the filter for '$'.
    for (const std::string& keyword : k.parsed) EXPECT_EQ(keyword.find('{'), std::string::npos) << keyword;
    EXPECT_FALSE(k.usage.count("VERBATIM")) << "the usage comment ends at its ')'";
    std::vector<std::string> cells = readmeOptionCells();
    EXPECT_EQ(cells.front(), "-t FONT");
    EXPECT_EQ(cells.back(), "--version");
    // at() throws when the key is missing, and googletest reports that as a failure of this test.
    EXPECT_EQ(readmeMeanings().at("--size PIXELS"), "pixel height, 9 to 255, default 24");
    EXPECT_TRUE(hasWord("1, 2, 4 (default) or 8", "4"));
    EXPECT_FALSE(hasWord("up to 1024", "102"));
    EXPECT_FALSE(hasWord("--metrics font", "metrics"));
    EXPECT_TRUE(namesDefault("`box` (default) by", "box"));
    EXPECT_FALSE(namesDefault("box or font (the default)", "box"));
}

}  // namespace
