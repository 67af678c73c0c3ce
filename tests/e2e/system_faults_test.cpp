#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

// Faults a shared, busy or starved system throws at a run: each one ends in
// an exit status and outputs that say what happened.
namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;

std::string q(const std::string& word) { return shellQuote(word); }

// A FIFO whose writer writes three letters and goes: the text is opened once,
// so the run never waits for a second writer.
TEST(CharacterTextFromAFifo, EveryRunGetsTheLettersAndEnds) {
    TempDir dir;
    ASSERT_EQ(runCommand("mkfifo " + q(dir.file("letters"))).exitStatus, 0);
    for (int attempt = 0; attempt < 30; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        CommandResult r = runCommand("cd " + q(dir.path) + " && { printf ABC >letters & } && timeout 20 " + q(kTool) +
                                     " -t " + q(kDejaVu) + " -i letters -o font; status=$?; wait; exit $status");
        ASSERT_EQ(r.exitStatus, 0) << "124 means it hung\n" << r.out << r.err;
        EXPECT_NE(r.out.find("input letterNum:3\nfinal letterNum:3\n"), std::string::npos) << r.out;
    }
}

}  // namespace
