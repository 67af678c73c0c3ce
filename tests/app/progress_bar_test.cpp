/*
 * Compares what a progress bar writes, byte for byte, with lines rebuilt by an independent
 * formatter. Each test makes a fresh bar drawing into a temporary file, stops if that file could
 * not be opened, drives the bar, then reads the whole file back. Nothing erases earlier output
 * there, so successive redraws show up one after another.
 */
#include "app/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace glyphsmith;

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A bar that draws into a scratch file instead of the console.
struct CapturedBar {
    // Declared before the bar so that it is destroyed after it: the bar holds only the raw
    // pointer, and the stream must outlive it.
    File file{std::tmpfile(), &std::fclose};
    ProgressBar bar;
    CapturedBar() { bar.out = file.get(); }

    std::string output() {
        std::string text;
        // A stream open for both writing and reading needs a reposition between the two; this also
        // starts the read at the first byte.
        std::rewind(file.get());
        char chunk[256];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) text.append(chunk, n);
        return text;
    }
};

// `filled` must lie in 0 to 50, since a negative count would turn into a huge string length.
std::string barLine(const std::string& caption, int filled, int percent) {
    return caption + "[" + std::string(filled, '*') + std::string(50 - filled, ' ') + "][" +
           std::to_string(percent) + "%]       \r";
}

// The rows follow percent = (step - start) * 100 / (total - start) in whole numbers, and filled =
// percent / 2 + 1, held to 50. So 33 gives 17, while 100 would give 51 and stays at 50.
struct StepCase {
    int32_t total;
    int32_t start;
    int32_t step;
    int percent;
    int filled;
};

class ProgressBarStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ProgressBarStepTest, DrawsCellsAndPercent) {
    CapturedBar captured;
    ASSERT_NE(captured.file, nullptr);
    captured.bar.total = GetParam().total;
    captured.bar.start = GetParam().start;
    captured.bar.update(GetParam().step, "A");
    EXPECT_EQ(captured.output(), barLine("A", GetParam().filled, GetParam().percent));
    EXPECT_EQ(captured.bar.step, GetParam().step);
    // The terminator after the 50 cells must survive even a full bar.
    EXPECT_EQ(captured.bar.cells[50], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProgressBarStepTest,
    ::testing::Values(StepCase{200, 0, 1, 0, 1},  // 100 / 200 truncates to 0, yet one cell shows
                      StepCase{3, 0, 1, 33, 17}, StepCase{3, 0, 2, 66, 34}, StepCase{3, 0, 3, 100, 50},
                      StepCase{100, 0, 0, 0, 1}, StepCase{100, 0, 1, 1, 1}, StepCase{100, 0, 2, 2, 2},
                      StepCase{100, 0, 3, 3, 2}, StepCase{100, 0, 33, 33, 17}, StepCase{100, 0, 50, 50, 26},
                      StepCase{100, 0, 66, 66, 34}, StepCase{100, 0, 97, 97, 49}, StepCase{100, 0, 98, 98, 50},
                      StepCase{100, 0, 100, 100, 50},
                      StepCase{15, 5, 5, 50, 26},   // the divisor is total - start
                      StepCase{0, 0, 1, 100, 50}));  // no divisor: shown as complete instead of crashing

struct CaptionCase {
    const char* what;
    const char* caption;
    // A separate field because a null caption has to print as an empty one.
    std::string expectedStart;
};

class ProgressBarCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ProgressBarCaptionTest, PrintsCaptionBytesBeforeTheBar) {
    CapturedBar captured;
    ASSERT_NE(captured.file, nullptr);
    // Total and start keep their defaults here, under which step 50 must come out as 50 percent.
    captured.bar.update(50, GetParam().caption);
    EXPECT_EQ(captured.output(), barLine(GetParam().expectedStart, 26, 50));
}

INSTANTIATE_TEST_SUITE_P(Captions, ProgressBarCaptionTest,
                         ::testing::Values(CaptionCase{"Empty", "", ""}, CaptionCase{"None", nullptr, ""},
                                           CaptionCase{"ThreeByteLetter", "\xE4\xB8\xAD", "\xE4\xB8\xAD"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ProgressBar, UpdateWithoutCaptionKeepsThePreviousOne) {
    CapturedBar captured;
    ASSERT_NE(captured.file, nullptr);
    captured.bar.total = 4;
    captured.bar.update(1, "x");
    captured.bar.update(2);
    // Passes the bar its own caption buffer, so update must not destroy the text before it has
    // read it.
    captured.bar.update(3, captured.bar.caption.c_str());
    EXPECT_EQ(captured.output(), barLine("x", 13, 25) + barLine("x", 26, 50) + barLine("x", 38, 75));
}

TEST(ProgressBar, FinishAloneWritesOneNewline) {
    CapturedBar captured;
    ASSERT_NE(captured.file, nullptr);
    captured.bar.finish();
    EXPECT_EQ(captured.output(), "\n");
}

TEST(ProgressBar, FinishEndsTheLineAndReleasesTheCaption) {
    CapturedBar captured;
    ASSERT_NE(captured.file, nullptr);
    captured.bar.total = 1;
    captured.bar.update(1, "z");
    captured.bar.finish();
    EXPECT_EQ(captured.output(), barLine("z", 50, 100) + "\n");
    EXPECT_TRUE(captured.bar.caption.empty());
}

}  // namespace
