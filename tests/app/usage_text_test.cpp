/*
 * Compares the help text in UTF-8 and GBK with golden files, then checks which of the two a
 * console gets under different locale variables. The golden files hold a mark in place of the
 * version, which golden() fills in before the comparison. The locale test changes the environment
 * of the whole process, so it removes its three variables at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    // A search limited to position 0 can match at the very start and nowhere else, so this tests a
    // prefix.
    EXPECT_EQ(usageTextUtf8().rfind("glyphsmith: version " GLYPHSMITH_VERSION "\n", 0), 0u);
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
