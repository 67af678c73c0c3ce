#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/usage_text.h"

using namespace glyphsmith;

namespace {

size_t lineFeeds(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(UsageText, GbkBytesArePinned) {
    const std::string& gbk = usageTextGbk();
    EXPECT_EQ(gbk.size(), 1387u);
    EXPECT_EQ(lineFeeds(gbk), 27u);
    // "指定输出文件名" as GBK
    EXPECT_EQ(gbk.rfind("glyphsmith: version " GLYPHSMITH_VERSION "\n\t-o\t\t\xd6\xb8\xb6\xa8\xca\xe4\xb3\xf6\xce\xc4\xbc\xfe\xc3\xfb, ", 0), 0u);
    // the full-width comma after "(.ttf)"
    EXPECT_NE(gbk.find("(.ttf)\xa3\xac"), std::string::npos);
    EXPECT_NE(gbk.find("\n\nTips: -i --ascii --zHanAll --zHanCom -r --symbols"), std::string::npos);
    // every option has its line, "--version" last before the tips
    for (const char* option : {"-o", "-i", "-t", "--fallback", "-c", "-b", "--size", "--bpp", "--metrics", "--ascii",
                               "--zHanAll", "--zHanCom", "-r", "--symbols", "--level", "--cache", "--compress",
                               "-j", "--version"})
        EXPECT_NE(gbk.find(std::string("\n\t") + option + "\t"), std::string::npos) << option;
    EXPECT_EQ(gbk.find("\n\t--version\t"), gbk.rfind("\n\t-"));
    EXPECT_EQ(gbk.substr(gbk.size() - 4), "\xbb\xbb.\n");  // "换." ends the text
}

TEST(UsageText, Utf8FormHasTheSameLines) {
    const std::string& utf8 = usageTextUtf8();
    EXPECT_EQ(utf8.size(), 1822u);
    EXPECT_EQ(lineFeeds(utf8), 27u);
    EXPECT_NE(utf8.find("(.ttf)\xef\xbc\x8c"), std::string::npos);
}

struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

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
        EXPECT_EQ(&usageTextForConsole(), c.utf8 ? &usageTextUtf8() : &usageTextGbk());
    }
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

}  // namespace
