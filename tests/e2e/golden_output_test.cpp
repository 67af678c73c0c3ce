// The generated files of a few small conversions (tests/golden/cases.txt),
// byte for byte as kept in tests/golden/. A deliberate change of the output is
// taken in with scripts/refresh-golden.sh, which shows the diff to review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Runs each conversion listed in cases.txt and compares what it writes with the kept files, in
// both directions. The list is read into GoldenCase values, which become the parameters of one
// test each; that test demands exactly the expected set of files and then equal bytes. A second
// test goes from the folder back to the list and finds kept files that no case accounts for.
const std::string kGolden = std::string(GS_SOURCE_DIR) + "/tests/golden";

struct GoldenCase {
    std::string name;
    std::vector<std::string> words;  // glyphsmith's options, the fonts still as @TEST_FONT@ / @MARGINS_FONT@ / @DEJAVU_SANS@
};

// Blank lines and lines starting with # are skipped. Words split at whitespace with no quoting, so
// an option value cannot contain a space. An unreadable list gives no cases, which GoldenFiles
// turns into a failure.
std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    std::ifstream list(kGolden + "/cases.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        GoldenCase c;
        if (!(words >> c.name) || c.name[0] == '#') continue;
        for (std::string word; words >> word;) c.words.push_back(word);
        cases.push_back(c);
    }
    return cases;
}

// Only a word that is exactly a placeholder is replaced, and every word is quoted, so nothing in
// cases.txt is expanded by the shell.
std::string commandWord(const std::string& word) {
    if (word == "@TEST_FONT@") return shellQuote(GS_TEST_FONT);
    if (word == "@MARGINS_FONT@") return shellQuote(GS_MARGINS_FONT);
    if (word == "@DEJAVU_SANS@") return shellQuote(GS_DEJAVU_SANS);
    return shellQuote(word);
}

// Where two texts first differ: the line number and both lines.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // The search starts before the differing byte, so a difference at a newline is reported on the
    // line it ends. For "ab\ncd" and "ab\ncx", at is 4, the newline is at 2, lineStart becomes 3
    // and the line is 2.
    size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    size_t line = 1 + static_cast<size_t>(std::count(expected.begin(), expected.begin() + lineStart, '\n'));
    auto lineOf = [&](const std::string& text) { return text.substr(lineStart, text.find('\n', lineStart) - lineStart); };
    return "first difference at byte " + std::to_string(at) + ", line " + std::to_string(line) + "\n  kept:      " +
           lineOf(expected) + "\n  generated: " + lineOf(actual);
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, IsByteForByteAsKept) {
    const GoldenCase& c = GetParam();
    TempDir dir;
    std::string command = "cd " + shellQuote(dir.path) + " && " + shellQuote(GS_GLYPHSMITH);
    for (const std::string& word : c.words) command += " " + commandWord(word);
    CommandResult r = runCommand(command + " -o " + c.name);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    std::set<std::string> made = filesIn(dir.path);
    // Words are compared whole, so -b does not match --binfont.
    auto has = [&c](const char* word) { return std::find(c.words.begin(), c.words.end(), word) != c.words.end(); };
    std::set<std::string> expected = {c.name + (has("--binfont") ? ".fnt" : ".c")};
    if (has("-b")) expected.insert(c.name + ".bin");
    ASSERT_EQ(made, expected);
    for (const std::string& file : made) {
        ASSERT_TRUE(fileExists(kGolden + "/" + file)) << file << " is not kept: run scripts/refresh-golden.sh";
        std::string kept = readFileBytes(kGolden + "/" + file), generated = readFileBytes(dir.file(file));
        // Comparing inside EXPECT_TRUE keeps a failure to the first differing line; EXPECT_EQ
        // would print both files.
        EXPECT_TRUE(kept == generated) << file << " differs from tests/golden/" << file << " ("
                                       << firstDifference(kept, generated)
                                       << ")\nif the change is meant, run scripts/refresh-golden.sh and review its diff";
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenOutput, ::testing::ValuesIn(goldenCases()),
                         [](const auto& info) { return info.param.name; });

TEST(GoldenFiles, EachKeptFileBelongsToACase) {
    std::set<std::string> known = {"cases.txt", ".gitattributes"};
    // All three extensions are accepted for every case, whatever its options.
    for (const GoldenCase& c : goldenCases()) known.insert({c.name + ".c", c.name + ".bin", c.name + ".fnt"});
    for (const std::string& file : filesIn(kGolden)) EXPECT_TRUE(known.count(file)) << "tests/golden/" << file << " is of no case";
    EXPECT_FALSE(goldenCases().empty());
}

}  // namespace
