#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/params.h"
#include "app/usage_text.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

struct Outcome {
    int32_t code = 0;
    bool hasRecord = false;
    Params params;
    std::string out;
};

Outcome parse(std::vector<std::string> args) {
    args.insert(args.begin(), "glyphsmith");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    Outcome outcome;
    testing::internal::CaptureStdout();
    Params* params = parseParams(static_cast<int>(argv.size()), argv.data(), outcome.code);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.hasRecord = params != nullptr;
    if (params) outcome.params = *params;
    return outcome;
}

const std::string kFont = "font.ttf";

struct ErrorCase {
    const char* what;
    std::vector<std::string> args;
    int32_t code;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.what; }

class ParamErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParamErrors, GiveTheirCodeAndNoRecord) {
    Outcome outcome = parse(GetParam().args);
    EXPECT_EQ(outcome.code, GetParam().code);
    EXPECT_FALSE(outcome.hasRecord);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParamErrors,
    testing::Values(
        ErrorCase{"o_last", {"-t", kFont, "--ascii", "-o"}, -1},
        ErrorCase{"i_last", {"-t", kFont, "--ascii", "-i"}, -2},
        ErrorCase{"t_last", {"--ascii", "-t"}, -3},
        ErrorCase{"o_swallows_t", {"-o", "-t", kFont, "--ascii"}, -7},
        ErrorCase{"size_missing", {"-t", kFont, "--ascii", "--size"}, -4},
        ErrorCase{"size_px", {"-t", kFont, "--ascii", "--size", "24px"}, -4},
        ErrorCase{"size_hex", {"-t", kFont, "--ascii", "--size", "0x18"}, -4},
        ErrorCase{"size_trailing_blank", {"-t", kFont, "--ascii", "--size", "24 "}, -4},
        ErrorCase{"size_sign_only", {"-t", kFont, "--ascii", "--size", "+"}, -4},
        ErrorCase{"size_blank_only", {"-t", kFont, "--ascii", "--size", " "}, -4},
        ErrorCase{"size_8", {"-t", kFont, "--ascii", "--size", "8"}, -4},
        ErrorCase{"size_256", {"-t", kFont, "--ascii", "--size", "256"}, -4},
        ErrorCase{"size_empty", {"-t", kFont, "--ascii", "--size", ""}, -4},
        ErrorCase{"size_negative", {"-t", kFont, "--ascii", "--size", "-24"}, -4},
        ErrorCase{"size_beyond_32_bits", {"-t", kFont, "--ascii", "--size", "4294967320"}, -4},
        ErrorCase{"size_huge", {"-t", kFont, "--ascii", "--size", "99999999999999999999999"}, -4},
        ErrorCase{"bpp_3", {"-t", kFont, "--ascii", "--bpp", "3"}, -5},
        ErrorCase{"bpp_16", {"-t", kFont, "--ascii", "--bpp", "16"}, -5},
        ErrorCase{"bpp_minus_1", {"-t", kFont, "--ascii", "--bpp", "-1"}, -5},
        ErrorCase{"bpp_missing", {"-t", kFont, "--ascii", "--bpp"}, -5},
        ErrorCase{"level_2", {"-t", kFont, "--ascii", "--level", "2"}, -6},
        ErrorCase{"level_missing", {"-t", kFont, "--ascii", "--level"}, -6},
        ErrorCase{"cache_beyond_4096", {"-t", kFont, "--ascii", "--cache", "4097"}, -9},
        ErrorCase{"cache_negative", {"-t", kFont, "--ascii", "--cache", "-1"}, -9},
        ErrorCase{"cache_missing", {"-t", kFont, "--ascii", "--cache"}, -9},
        ErrorCase{"no_font", {"--ascii"}, -7},
        ErrorCase{"font_only", {"-t", kFont}, -8},
        ErrorCase{"o_trailing_slash", {"-t", kFont, "--ascii", "-o", "out/"}, -1},
        ErrorCase{"o_empty", {"-t", kFont, "--ascii", "-o", ""}, -1},
        ErrorCase{"error_before_help", {"--size", "abc", "-h"}, -4},
        ErrorCase{"case_differs", {"-T", kFont, "--ASCII"}, -7}),
    [](const auto& info) { return std::string(info.param.what); });

struct AcceptedCase {
    const char* what;
    std::vector<std::string> args;
    void (*check)(const Params&);
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.what; }

class ParamsAccepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(ParamsAccepted, FillTheRecord) {
    Outcome outcome = parse(GetParam().args);
    ASSERT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.hasRecord);
    GetParam().check(outcome.params);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParamsAccepted,
    testing::Values(
        AcceptedCase{"defaults", {"-t", kFont, "--ascii"},
                     [](const Params& p) {
                         EXPECT_EQ(p.bpp, 4);
                         EXPECT_EQ(p.size, 24);
                         EXPECT_EQ(p.outFileType, 0);
                         EXPECT_EQ(p.cLevel, 0);
                         EXPECT_TRUE(p.ascii);
                         EXPECT_FALSE(p.zHanAll);
                         EXPECT_FALSE(p.zHanCom);
                         EXPECT_EQ(p.outPath, "./");
                         EXPECT_EQ(p.outFileName, "myFont");
                         EXPECT_EQ(p.fontFile, kFont);
                         EXPECT_EQ(p.inputFileName, "");
                         EXPECT_EQ(p.cacheEntries, 128);
                     }},
        AcceptedCase{"cache_bounds", {"-t", kFont, "--ascii", "--cache", "4096", "--cache", "0"},
                     [](const Params& p) { EXPECT_EQ(p.cacheEntries, 0); }},
        AcceptedCase{"size_plus", {"-t", kFont, "--ascii", "--size", "+24"},
                     [](const Params& p) { EXPECT_EQ(p.size, 24); }},
        AcceptedCase{"size_leading_blanks", {"-t", kFont, "--ascii", "--size", "  \t24"},
                     [](const Params& p) { EXPECT_EQ(p.size, 24); }},
        AcceptedCase{"size_bounds_low", {"-t", kFont, "--ascii", "--size", "9"},
                     [](const Params& p) { EXPECT_EQ(p.size, 9); }},
        AcceptedCase{"size_bounds_high", {"-t", kFont, "--ascii", "--size", "255"},
                     [](const Params& p) { EXPECT_EQ(p.size, 255); }},
        AcceptedCase{"bpp_8_and_1", {"-t", kFont, "--ascii", "--bpp", "8", "--bpp", "1"},
                     [](const Params& p) { EXPECT_EQ(p.bpp, 1); }},
        AcceptedCase{"level_minus_zero", {"-t", kFont, "--ascii", "--level", "1", "--level", "-0"},
                     [](const Params& p) { EXPECT_EQ(p.cLevel, 0); }},
        AcceptedCase{"level_empty", {"-t", kFont, "--ascii", "--level", ""},
                     [](const Params& p) { EXPECT_EQ(p.cLevel, 0); }},
        AcceptedCase{"c_then_b", {"-t", kFont, "--ascii", "-c", "-b"},
                     [](const Params& p) { EXPECT_EQ(p.outFileType, 1); }},
        AcceptedCase{"b_then_c", {"-t", kFont, "--ascii", "-b", "-c"},
                     [](const Params& p) { EXPECT_EQ(p.outFileType, 0); }},
        AcceptedCase{"last_o_wins", {"-t", kFont, "--ascii", "-o", "first", "-o", "second"},
                     [](const Params& p) { EXPECT_EQ(p.outFileName, "second"); }},
        AcceptedCase{"value_that_looks_like_option", {"-t", "--ascii", "--zHanCom"},
                     [](const Params& p) {
                         EXPECT_EQ(p.fontFile, "--ascii");
                         EXPECT_FALSE(p.ascii);
                     }},
        AcceptedCase{"stray_words_ignored", {"stray", "-t", kFont, "-help", "--size=3", "--zHanAll"},
                     [](const Params& p) {
                         EXPECT_EQ(p.size, 24);
                         EXPECT_TRUE(p.zHanAll);
                     }},
        AcceptedCase{"split_out_font", {"-t", kFont, "--ascii", "-o", "out/font"},
                     [](const Params& p) {
                         EXPECT_EQ(p.outPath, "out/");
                         EXPECT_EQ(p.outFileName, "font");
                     }},
        AcceptedCase{"split_a_b_c", {"-t", kFont, "--ascii", "-o", "a/b/c"},
                     [](const Params& p) {
                         EXPECT_EQ(p.outPath, "a/b/");
                         EXPECT_EQ(p.outFileName, "c");
                     }},
        AcceptedCase{"split_root", {"-t", kFont, "--ascii", "-o", "/font"},
                     [](const Params& p) {
                         EXPECT_EQ(p.outPath, "/");
                         EXPECT_EQ(p.outFileName, "font");
                     }},
        AcceptedCase{"backslash_is_a_letter", {"-t", kFont, "--ascii", "-o", "a\\b\\font"},
                     [](const Params& p) {
                         EXPECT_EQ(p.outPath, "./");
                         EXPECT_EQ(p.outFileName, "a\\b\\font");
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ParamsHelp, PrintsUsageAndStopsScanning) {
    Outcome outcome = parse({"-h", "--size", "abc"});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.hasRecord);
    EXPECT_EQ(outcome.out, usageTextForConsole() + "\n");
}

TEST(ParamsHelp, AnEarlierErrorHidesTheUsageText) {
    Outcome outcome = parse({"--size", "abc", "-h"});
    EXPECT_EQ(outcome.code, -4);
    EXPECT_EQ(outcome.out, "");
}

TEST(ParamsInputFile, MissingFileWarnsAndIsForgotten) {
    Outcome alone = parse({"-t", kFont, "-i", "/nonexistent/chars.txt"});
    EXPECT_EQ(alone.code, -8);
    EXPECT_EQ(alone.out, "param error: Can not open input file \"/nonexistent/chars.txt\"\n");

    Outcome withAscii = parse({"-t", kFont, "-i", "/nonexistent/chars.txt", "--ascii"});
    EXPECT_EQ(withAscii.code, 0);
    ASSERT_TRUE(withAscii.hasRecord);
    EXPECT_EQ(withAscii.params.inputFileName, "");
    EXPECT_TRUE(withAscii.params.inputUnreadable) << "the run must fail rather than lose the text's letters";
    EXPECT_EQ(withAscii.out, "param error: Can not open input file \"/nonexistent/chars.txt\"\n");
}

TEST(ParamsInputFile, FontCheckComesFirst) {
    Outcome outcome = parse({"-i", "/nonexistent/chars.txt"});
    EXPECT_EQ(outcome.code, -7);
    EXPECT_EQ(outcome.out, "");
}

TEST(ParamsInputFile, AnExistingFileIsASource) {
    TempDir dir;
    writeFileBytes(dir.file("chars.txt"), "");
    Outcome outcome = parse({"-t", kFont, "-i", dir.file("chars.txt")});
    EXPECT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.hasRecord);
    EXPECT_EQ(outcome.params.inputFileName, dir.file("chars.txt"));
    EXPECT_EQ(outcome.out, "");
}

TEST(ParamsRecord, DefaultsAreRestoredOnEveryCall) {
    parse({"-t", kFont, "--ascii", "--bpp", "8", "-b", "-o", "x/y"});
    Outcome second = parse({"-t", kFont, "--zHanCom"});
    ASSERT_TRUE(second.hasRecord);
    EXPECT_EQ(second.params.bpp, 4);
    EXPECT_EQ(second.params.outFileType, 0);
    EXPECT_FALSE(second.params.ascii);
    EXPECT_EQ(second.params.outPath, "./");
    EXPECT_EQ(second.params.outFileName, "myFont");
}

}  // namespace
