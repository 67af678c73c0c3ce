// The report lines: one prefix per weight, the text formatted as printf does,
// one line each, however long.
#include <gtest/gtest.h>

#include <string>

#include "app/reporter.h"

using namespace glyphsmith;

namespace {

TEST(Reporter, OneLinePerReportWithItsWeight) {
    // Far longer than a usual report line: the expected text below holds all 5000 letters, so a
    // cut anywhere fails the test.
    const std::string longName(5000, 'x');
    const struct {
        Level level;
        std::string expected;
    } cases[] = {
        {Level::Note, "glyphsmith: note: 3 letters from 2 files\n"},
        {Level::Warning, "glyphsmith: warning: 3 letters from 2 files\n"},
        {Level::Error, "glyphsmith: error: 3 letters from 2 files\n"},
    };
    for (const auto& c : cases) {
        // Each capture holds one report; reading it also ends the capture, so the next report must
        // start its own.
        testing::internal::CaptureStderr();
        reportLine(c.level, "%d letters from %d files", 3, 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    testing::internal::CaptureStderr();
    // %.1f turns 12.345 into 12.3, and %% prints a single percent sign.
    reportLine(Level::Note, "%s: %.1f%%", longName.c_str(), 12.345);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "glyphsmith: note: " + longName + ": 12.3%\n");
    testing::internal::CaptureStderr();
    // The fixed text takes no arguments but gets the same prefix and newline.
    reportFixedLine(Level::Error, "out of memory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "glyphsmith: error: out of memory\n");
}

}  // namespace
