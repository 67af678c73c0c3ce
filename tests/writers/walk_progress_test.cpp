// The walk tells the progress callbacks the driver hands in: each letter's
// place before it is taken, with the label of the letter before it, and its
// end once, also when a writer stops on a letter that does not fit.
#include <gtest/gtest.h>

#include <string>

#include "writer_fixture.h"

namespace {

struct ProgressCase {
    const char* text;
    uint32_t size;
    int32_t bpp;
    const char* progress;
};

TEST(WalkProgress, EveryWriterTellsEachLetterAndTheEnd) {
    const ProgressCase cases[] = {
        {"CA ", 16, 4, "1: 2:  3:A end"},
        {"\xE4\xB8\x81\xE4\xB8\x80", 16, 4, "1: 2:\xE4\xB8\x80 end"},  // labels are UTF-8; the font lacks both
        {"AE", 255, 8, "1: 2:A end"},               // E does not fit: the walk stops there and still ends
    };
    for (WriterKind kind : {WriterKind::Array, WriterKind::BinLevel0, WriterKind::BinLevel1})
        for (const ProgressCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " writer " + std::to_string(static_cast<int>(kind)));
            WriterRun run = runWriter(kind, GS_TEST_FONT, c.text, c.size, c.bpp);
            EXPECT_EQ(run.progress, c.progress);
            EXPECT_EQ(run.out, "") << "the writers print nothing";
        }
}

}  // namespace
