#include "charset/gbk.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace glyphsmith;

namespace {

struct GbkCase {
    const char* what;
    std::string utf8;
    std::string gbk;
};

class GbkConversionTest : public ::testing::TestWithParam<GbkCase> {};

TEST_P(GbkConversionTest, Converts) { EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().gbk); }

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkConversionTest,
    ::testing::Values(GbkCase{"Empty", "", ""},
                      GbkCase{"AsciiUnchanged", "//%s\tx\n", "//%s\tx\n"},
                      GbkCase{"ChineseTwoBytesEach", "字体名称", "\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6"},
                      GbkCase{"Mixed", "a二b", "a\xB6\xFE" "b"}),
    [](const auto& info) { return std::string(info.param.what); });

struct FailureCase {
    const char* what;
    std::string utf8;
};

class GbkFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GbkFailureTest, Throws) {
    try {
        utf8ToGbk(GetParam().utf8);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("GBK"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkFailureTest,
                         ::testing::Values(FailureCase{"Emoji", "ok \xF0\x9F\x98\x80"},
                                           FailureCase{"InvalidByte", "a\xFF"},
                                           FailureCase{"TruncatedSequence", "a\xE5\xAD"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
