// -j: every worker count gives the same files, console lines and warnings as
// one thread, and a run that fails in the middle of a parallel walk fails as
// a single-threaded one does, leaving the old outputs as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kDroid = GS_DROID_FALLBACK;
const std::string kOld = "old output\n";

std::string inShell(const std::string& path) { return shellQuote(path); }

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        contents[entry.path().filename().string()] = readFileBytes(entry.path().string());
    return contents;
}

struct RunOutcome {
    CommandResult result;
    std::map<std::string, std::string> files;
};

// One run in a fresh out/ folder of `dir` that holds the old outputs; `limit`
// goes in front of the command (a ulimit).
RunOutcome runIn(const TempDir& dir, const std::string& args, const std::string& jobs, const std::string& limit = "") {
    const std::string out = dir.file("out");
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    writeFileBytes(out + "/font.c", kOld);
    writeFileBytes(out + "/font.bin", kOld);
    RunOutcome run;
    run.result = runCommand("cd " + inShell(dir.path) + " && " + limit + shellQuote(kTool) + " " + args + " -j " + jobs +
                            " -o out/font");
    run.files = folderContents(out);
    return run;
}

struct ParallelCase {
    const char* name;
    std::string args;
};

class ParallelRuns : public testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelRuns, EveryWorkerCountWritesTheSameFilesAndLines) {
    TempDir dir;
    RunOutcome one = runIn(dir, GetParam().args, "1");
    ASSERT_EQ(one.result.exitStatus, 0) << one.result.err;
    for (const char* jobs : {"2", "3", "0"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        RunOutcome many = runIn(dir, GetParam().args, jobs);
        EXPECT_EQ(many.result.exitStatus, 0) << many.result.err;
        EXPECT_EQ(many.result.out, one.result.out);
        EXPECT_EQ(many.result.err, one.result.err);
        ASSERT_EQ(many.files.size(), one.files.size());
        for (const auto& [name, bytes] : one.files) EXPECT_TRUE(many.files.at(name) == bytes) << name << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelRuns,
    testing::Values(
        ParallelCase{"DejaVuAsciiArray", "-t " + inShell(kDejaVu) + " --ascii -c --size 64 --bpp 8"},
        ParallelCase{"DroidCommonHanArray", "-t " + inShell(kDroid) + " --zHanCom -c --size 16 --bpp 4"},
        // Past LVGL's 20-bit bitmap index: the C array's own descriptors.
        ParallelCase{"DroidCommonHanArrayOwnDescriptors", "-t " + inShell(kDroid) + " --zHanCom -c --size 16 --bpp 8"},
        ParallelCase{"DroidCommonHanLevel0", "-t " + inShell(kDroid) + " --zHanCom -b --level 0 --size 24 --bpp 2"},
        ParallelCase{"DroidCommonHanLevel1", "-t " + inShell(kDroid) + " --zHanCom -b --level 1 --size 24 --bpp 4"},
        // Latin from DejaVu, Han from the fallback, and letters neither has (a warning line).
        ParallelCase{"FallbackFontMetrics", "-t " + inShell(kDejaVu) + " --fallback " + inShell(kDroid) +
                                                " --ascii --zHanCom -r 0xE000-0xE0FF --size 16 --metrics font -b"},
        ParallelCase{"FallbackOneBit", "-t " + inShell(kDejaVu) + " --fallback " + inShell(kDroid) +
                                           " --ascii --zHanCom --size 12 --bpp 1 -c"},
        // The compression runs on the workers too.
        ParallelCase{"CompressedArray", "-t " + inShell(kDroid) + " --zHanCom -c --size 16 --bpp 4 --compress"},
        ParallelCase{"CompressedLevel0", "-t " + inShell(kDejaVu) + " --fallback " + inShell(kDroid) +
                                             " --ascii --zHanCom -b --level 0 --size 20 --bpp 2 --compress"},
        ParallelCase{"CompressedLevel1", "-t " + inShell(kDroid) + " --zHanCom -b --level 1 --size 24 --bpp 8 --compress"},
        // Letters the font fails on and letters that come out blank: their warning lines.
        ParallelCase{"DamagedGlyphs", "-t " + inShell(GS_SOME_BROKEN_FONT) + " -r 0x20-0x7E -b --level 1"},
        ParallelCase{"BlankLetters", "-t " + inShell(GS_TEST_FONT) + " -r 0x20-0x7E,0x3000 --size 16"}),
    [](const testing::TestParamInfo<ParallelCase>& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    std::string args;
    std::string limit;
    const char* line;
};

class ParallelFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ParallelFaults, FailLikeOneThreadAndKeepTheOldOutputs) {
    const FaultCase& c = GetParam();
    TempDir dir;
    RunOutcome one = runIn(dir, c.args, "1", c.limit);
    EXPECT_EQ(one.result.exitStatus, 1);
    EXPECT_NE(one.result.err.find(c.line), std::string::npos) << one.result.err;
    for (const char* jobs : {"2", "3", "0"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        RunOutcome many = runIn(dir, c.args, jobs, c.limit);
        EXPECT_EQ(many.result.exitStatus, 1);
        EXPECT_EQ(many.result.err, one.result.err);
        EXPECT_EQ(many.result.out, one.result.out);
        std::map<std::string, std::string> old{{"font.bin", kOld}, {"font.c", kOld}};
        EXPECT_TRUE(many.files == old) << "the old outputs byte for byte, no temporary";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelFaults,
    testing::Values(
        // The bitmaps outgrow the LVGL binary font's 20-bit index two thirds of the way through the list.
        FaultCase{"BeyondTheTwentyBitIndex", "-t " + inShell(kDroid) + " --zHanCom --size 16 --bpp 8 --binfont", "",
                  "would start at byte"},
        // A file-size limit stands for a full disk; the .bin fills while the letters are written.
        FaultCase{"FileSizeLimit", "-t " + inShell(kDroid) + " --zHanCom -b --level 1", "ulimit -f 600 && trap '' XFSZ && ",
                  "font.bin: File too large"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(ParallelOption, AWorkerCountOutOfRangeIsACommandLineError) {
    for (const char* jobs : {"-1", "1025", "two", "2x"}) {
        SCOPED_TRACE(jobs);
        CommandResult r = runCommand(shellQuote(kTool) + " -t " + inShell(kDejaVu) + " --ascii -j " + jobs + " -o /nonexistent/x");
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_NE(r.out.find("param error: \"-j\""), std::string::npos) << r.out;
    }
    CommandResult r = runCommand(shellQuote(kTool) + " -t " + inShell(kDejaVu) + " --ascii -j");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.out.find("param error: \"-j\""), std::string::npos) << r.out;
}

}  // namespace
