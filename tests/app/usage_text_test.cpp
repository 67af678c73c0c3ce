#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <set>
#include <vector>

#include "app/option_table.h"
#include "app/params.h"
#include "app/usage_text.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// A golden help text, its first line's version written as @GLYPHSMITH_VERSION@.
std::string golden(const char* name) {
    std::string text = readFileBytes(std::string(GS_SOURCE_DIR) + "/tests/app/golden/" + name);
    const std::string mark = "@GLYPHSMITH_VERSION@";
    size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), GLYPHSMITH_VERSION);
    return text;
}

// The help text users and their scripts see, byte for byte, in both encodings.
TEST(UsageText, MatchesTheGoldenFiles) {
    std::string utf8 = golden("usage_utf8.txt");
    std::string gbk = golden("usage_gbk.txt");
    ASSERT_FALSE(utf8.empty());
    ASSERT_FALSE(gbk.empty());
    EXPECT_EQ(usageTextUtf8(), utf8);
    EXPECT_EQ(usageTextGbk(), gbk);
    EXPECT_EQ(usageTextUtf8().rfind("glyphsmith: version " GLYPHSMITH_VERSION "\n", 0), 0u);
    std::string english = golden("usage_en.txt");
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(usageTextEnglish(), english);
}

// Every option has its English lines, ASCII, so every console shows the same bytes.
TEST(UsageText, EnglishLinesFollowTheOptionTable) {
    for (const OptionRow& row : optionRows()) {
        const char* help = row.helpEnglish;
        ASSERT_NE(help, nullptr) << row.word << " has no English help line";
        for (const char* c = help; *c; ++c) EXPECT_LT(static_cast<unsigned char>(*c), 0x80) << row.word;
        EXPECT_NE(usageTextEnglish().find(std::string("\t") + row.word + "\t"), std::string::npos) << row.word;
    }
}

// A value the row takes, so that its row alone decides.
std::string legalValueFor(const OptionRow& row) {
    const OptionArgument& a = row.argument;
    if (a.kind == OptionKind::Choice) return a.choices[0];
    if (a.kind == OptionKind::Number)
        for (int64_t v = 0;; ++v)
            if (a.legal(v)) return std::to_string(v);
    if (std::string(row.word) == "-r") return "65";
    if (std::string(row.word) == "--set") return "gb2312";
    return "x_1";  // a text, a file name, a C identifier
}

// The tips line names every option that adds letters, and only those: each
// is asked alone whether it satisfies the parser's need for a letter source.
TEST(UsageText, TipsNameEveryLetterSource) {
    const std::string& text = usageTextEnglish();
    std::string tips = text.substr(text.find("\nTips: "));
    for (const OptionRow& row : optionRows()) {
        SCOPED_TRACE(row.word);
        std::vector<std::string> words = {"glyphsmith", "-t", "font.ttf", row.word};
        if (takesArgument(row.argument.kind)) words.push_back(legalValueFor(row));
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(&word[0]);
        ParseResult parsed = scanParams(static_cast<int>(argv.size()), argv.data());
        bool addsLetters = parsed.errorCode == 0 && !parsed.help && !parsed.version && !parsed.faces &&
                           finishParams(parsed.params, true) == 0;
        EXPECT_EQ(isLetterSource(row), addsLetters);
        bool named = tips.find(std::string(" ") + row.word + " ") != std::string::npos ||
                     tips.find(std::string(" ") + row.word + ",") != std::string::npos;
        EXPECT_EQ(named, addsLetters) << tips;
    }
}

struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

// An empty variable counts as unset: LC_ALL decides first, then LC_CTYPE, then LANG. So "C" in
// LC_ALL gives GBK although LC_CTYPE names UTF-8.
TEST(UsageText, ConsoleEncodingFollowsTheLocale) {
    const LocaleCase cases[] = {
        {"", "", "", false},
        {"", "C", "", false},
        {"", "POSIX", "en_US.UTF-8", false},
        {"", "zh_CN.GBK", "", false},
        {"", "zh_CN.GB18030", "", false},
        {"", "en_US.UTF-8", "", true},
        {"", "", "zh_CN.utf8", true},
        {"C", "en_US.UTF-8", "", false},
        {"C.UTF-8", "zh_CN.GBK", "", true},
    };
    for (const LocaleCase& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_CTYPE", c.lcCtype, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(consoleIsUtf8(), c.utf8) << c.lcAll << "|" << c.lcCtype << "|" << c.lang;
        // Addresses are compared, so the chooser must return a reference to the same stored text,
        // not an equal copy.
        EXPECT_EQ(&usageTextForConsole(), c.utf8 ? &usageTextUtf8() : &usageTextGbk());
    }
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

}  // namespace
