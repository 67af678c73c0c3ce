/*
 * Checks both ways utf8ToGbk can end: with the converted bytes and an empty failure, or with no
 * bytes and a failure that names a byte. Two tables feed two parameterized tests, and the name in
 * each row becomes part of its test's name.
 */
#include "charset/gbk.h"

#include <gtest/gtest.h>

#include <string>

using namespace glyphsmith;

namespace {

struct GbkCase {
    const char* what;
    std::string utf8;
    std::string gbk;
};

class GbkConversionTest : public ::testing::TestWithParam<GbkCase> {};

TEST_P(GbkConversionTest, Converts) {
    GbkText converted = utf8ToGbk(GetParam().utf8);
    EXPECT_EQ(converted.failure, "");
    EXPECT_EQ(converted.bytes, GetParam().gbk);
}

// The last expected text is split before its b, which as a hex digit would otherwise be read into
// the escape before it.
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
    size_t at;  // the byte the failure names
};

class GbkFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The POSIX and Windows builds word a broken sequence differently; both say
// that GBK failed and at which byte.
TEST_P(GbkFailureTest, NamesTheByte) {
    GbkText converted = utf8ToGbk(GetParam().utf8);
    EXPECT_EQ(converted.bytes, "");
    EXPECT_EQ(converted.failure.why.rfind("cannot convert text to GBK: ", 0), 0u) << converted.failure;
    EXPECT_NE(converted.failure.why.find(" at byte " + std::to_string(GetParam().at)), std::string::npos) << converted.failure;
}

// Bytes count from 0, and a broken sequence is named by its first byte: "ok " takes 0 to 2, so the
// emoji is at 3, and the cut sequence after the a is at 1.
INSTANTIATE_TEST_SUITE_P(Texts, GbkFailureTest,
                         ::testing::Values(FailureCase{"Emoji", "ok \xF0\x9F\x98\x80", 3},
                                           FailureCase{"InvalidByte", "a\xFF", 1},
                                           FailureCase{"TruncatedSequence", "a\xE5\xAD", 1}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
