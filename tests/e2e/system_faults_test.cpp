#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

// Faults a shared, busy or starved system throws at a run: each one ends in
// an exit status and outputs that say what happened.
namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;

std::string q(const std::string& word) { return shellQuote(word); }

const std::string kOld = "old output\n";

// Every file of the folder by its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = readFileBytes(entry.path().string());
    return files;
}

// The pair an undisturbed run writes for `args` (the output name is font).
std::map<std::string, std::string> undisturbedPair(const std::string& args) {
    TempDir dir;
    CommandResult r = runCommand("cd " + q(dir.path) + " && " + q(kTool) + " " + args + " -o font");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return filesIn(dir.path);
}

std::string pairArgs() { return "-t " + q(kDejaVu) + " --ascii -b"; }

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

// A SIGTERM sent as one of the renames that put the pair in place begins:
// exit 0 must mean the new pair is there, 143 the old pair (or none).
struct RenameSignalCase {
    const char* name;
    bool oldPair;         // whether an earlier pair is there to be replaced
    const char* syscall;  // the rename the signal comes with
    int when;             // its count among those calls
};

void PrintTo(const RenameSignalCase& c, std::ostream* out) { *out << c.name; }

class SignalOnARename : public testing::TestWithParam<RenameSignalCase> {};

TEST_P(SignalOnARename, ExitStatusTellsWhichPairIsThere) {
    const RenameSignalCase& c = GetParam();
    if (runCommand("strace -o /dev/null true").exitStatus != 0) GTEST_SKIP() << "strace is missing or cannot trace here";
    const auto fresh = undisturbedPair(pairArgs());
    TempDir dir;
    if (c.oldPair) {
        writeFileBytes(dir.file("font.c"), kOld);
        writeFileBytes(dir.file("font.bin"), kOld);
    }
    const auto before = filesIn(dir.path);
    // LeakSanitizer cannot run under ptrace; the sanitizer build checks the rest.
    CommandResult r = runCommand("cd " + q(dir.path) + " && ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=" + c.syscall + " -e inject=" +
                                 c.syscall + ":signal=SIGTERM:when=" + std::to_string(c.when) + " " + q(kTool) + " " +
                                 pairArgs() + " -o font");
    const auto after = filesIn(dir.path);
    if (r.exitStatus == 0) {
        EXPECT_TRUE(after == fresh) << "exit 0 with other files than the new pair";
    } else {
        EXPECT_EQ(r.exitStatus, 143) << r.err;
        EXPECT_TRUE(after == before) << "exit " << r.exitStatus << " but the old files changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SignalOnARename,
                         testing::Values(RenameSignalCase{"ReplacingTheC", true, "rename", 1},
                                         RenameSignalCase{"ReplacingTheBin", true, "rename", 2},
                                         RenameSignalCase{"NamingTheNewC", false, "rename", 1},
                                         RenameSignalCase{"NamingTheNewBin", false, "rename", 2}),
                         [](const testing::TestParamInfo<RenameSignalCase>& info) { return info.param.name; });

// The disk fails while the .bin is synced during the walk (fdatasync, on the
// output's own thread) and only then: the final fsync, which the system no
// longer tells of that failure, must not make the run a success.
TEST(SyncDuringTheWalk, AFailureEndsTheRunAndKeepsTheOldPair) {
    if (runCommand("strace -o /dev/null true").exitStatus != 0) GTEST_SKIP() << "strace is missing or cannot trace here";
    TempDir dir;
    writeFileBytes(dir.file("font.c"), kOld);
    writeFileBytes(dir.file("font.bin"), kOld);
    const auto before = filesIn(dir.path);
    CommandResult r = runCommand("cd " + q(dir.path) + " && ASAN_OPTIONS=detect_leaks=0 strace -f -o " + q(dir.file("trace")) +
                                 " -e trace=fdatasync -e inject=fdatasync:error=EIO " + q(kTool) + " -t " +
                                 q(GS_DROID_FALLBACK) + " --zHanCom --size 16 -b --level 1 -j 1 -o font >/dev/null");
    const std::string trace = readFileBytes(dir.file("trace"));
    runCommand("rm " + q(dir.file("trace")));
    ASSERT_NE(trace.find("fdatasync("), std::string::npos) << "the .bin was not synced during the walk";
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, "glyphsmith: error: cannot write ./font.bin: Input/output error\n");
    EXPECT_TRUE(filesIn(dir.path) == before) << "the old pair, and nothing else";
}

// The outputs besides the pair that a settled folder may hold: the lock file
// a killed run made (later runs use it and leave it in place).
std::map<std::string, std::string> withoutLock(std::map<std::string, std::string> files) {
    files.erase("font.lock");
    return files;
}

bool holdsLeftovers(const std::map<std::string, std::string>& files) {
    for (const auto& file : files)
        if (file.first != "font.c" && file.first != "font.bin" && file.first != "font.lock") return true;
    return false;
}

// The pair as the disk holds it: "old", "new", or what else it is.
std::string whichPair(const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& fresh) {
    auto at = [&files](const char* name) { return files.count(name) ? files.at(name) : std::string("(missing)"); };
    if (at("font.c") == kOld && at("font.bin") == kOld) return "old";
    if (at("font.c") == fresh.at("font.c") && at("font.bin") == fresh.at("font.bin")) return "new";
    std::string c = at("font.c") == kOld ? "old" : at("font.c") == fresh.at("font.c") ? "new" : "other";
    std::string bin = at("font.bin") == kOld ? "old" : at("font.bin") == fresh.at("font.bin") ? "new" : "other";
    return "a mixed pair: " + c + " .c, " + bin + " .bin";
}

// A run that takes the lock on the pair's name and stops before writing
// (its text holds no letter): it finishes what an interrupted run left.
std::string settlingRun(const std::string& folder) {
    return "cd " + q(folder) + " && : >empty.txt && " + q(kTool) + " -t " + q(kDejaVu) +
           " -i empty.txt -b -o font >/dev/null 2>&1; rm -f empty.txt";
}

// kill -9 (which no handler sees) at a step of the replacement, then the
// next run on that name: the pair is the old one or the new one, whole, and
// nothing of the killed run is left; a plain run after it writes the new pair.
struct KillCase {
    const char* name;
    const char* syscall;
    int when;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KillAtAStep : public testing::TestWithParam<KillCase> {};

TEST_P(KillAtAStep, TheNextRunFindsOnePairWhole) {
    const KillCase& c = GetParam();
    if (runCommand("strace -o /dev/null true").exitStatus != 0) GTEST_SKIP() << "strace is missing or cannot trace here";
    const auto fresh = undisturbedPair(pairArgs());
    TempDir dir;
    writeFileBytes(dir.file("font.c"), kOld);
    writeFileBytes(dir.file("font.bin"), kOld);
    CommandResult killed = runCommand("cd " + q(dir.path) + " && ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=" +
                                      c.syscall + " -e inject=" + c.syscall + ":signal=SIGKILL:when=" +
                                      std::to_string(c.when) + " " + q(kTool) + " " + pairArgs() + " -o font");
    ASSERT_EQ(killed.exitStatus, 128 + 9) << "the kill did not come: " << killed.err;
    runCommand(settlingRun(dir.path));
    const auto settled = filesIn(dir.path);
    std::string pair = whichPair(settled, fresh);
    EXPECT_TRUE(pair == "old" || pair == "new") << pair;
    EXPECT_FALSE(holdsLeftovers(settled)) << "a temporary, second name or record of the killed run is left";
    ASSERT_EQ(runCommand("cd " + q(dir.path) + " && " + q(kTool) + " " + pairArgs() + " -o font >/dev/null").exitStatus, 0);
    EXPECT_TRUE(withoutLock(filesIn(dir.path)) == fresh) << "a plain run then writes the new pair, and nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KillAtAStep,
    // fsync: the .c, the .bin, the record, the folder, the folder after the renames.
    testing::Values(KillCase{"SyncingTheRecord", "fsync", 3}, KillCase{"SyncingTheRecordsFolder", "fsync", 4},
                    KillCase{"KeepingTheOldC", "link", 1}, KillCase{"KeepingTheOldBin", "link", 2},
                    KillCase{"ReplacingTheC", "rename", 1}, KillCase{"ReplacingTheBin", "rename", 2},
                    KillCase{"SyncingTheRenames", "fsync", 5}, KillCase{"RemovingTheOldC", "unlink", 1},
                    KillCase{"RemovingTheRecord", "unlink", 3}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// A power cut at each step of the replacement (tests/support/power_cut.c:
// the disk keeps only what was synced, the folder's names as of its last
// sync or of any later step): after the next run on that name the pair is
// the old one or the new one, whole.
TEST(PowerCut, AtEveryStepLeavesTheOldPairOrTheNewOne) {
    if (GS_SANITIZED) GTEST_SKIP() << "the sanitizer's runtime and a preloaded library get in each other's way";
    const auto fresh = undisturbedPair(pairArgs());
    TempDir dir;
    const std::string run = dir.file("run"), out = dir.file("out");
    auto cutAt = [&](int step) {
        runCommand("rm -rf " + q(run) + " " + q(out) + " && mkdir " + q(run) + " " + q(out));
        writeFileBytes(run + "/font.c", kOld);
        writeFileBytes(run + "/font.bin", kOld);
        return runCommand("cd " + q(run) + " && GS_POWER_CUT_DIR=" + q(run) + " GS_POWER_CUT_OUT=" + q(out) +
                          " GS_POWER_CUT_AT=" + std::to_string(step) + " LD_PRELOAD=" + q(GS_POWER_CUT) + " " + q(kTool) +
                          " " + pairArgs() + " -o font >/dev/null");
    };
    ASSERT_EQ(cutAt(0).exitStatus, 0);
    const int steps = std::stoi(readFileBytes(out + "/steps"));
    ASSERT_GE(steps, 2) << "the preloaded layer saw no step";
    int states = 0;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("power cut before step " + std::to_string(step) + " of " + std::to_string(steps));
        ASSERT_EQ(cutAt(step).exitStatus, 137);
        for (const auto& state : std::filesystem::directory_iterator(out)) {
            SCOPED_TRACE("the disk as state " + state.path().filename().string() + " holds it");
            const std::string disk = state.path().string();
            runCommand(settlingRun(disk));
            std::string pair = whichPair(filesIn(disk), fresh);
            EXPECT_TRUE(pair == "old" || pair == "new") << pair;
            ++states;
        }
    }
    RecordProperty("disk_states", states);
    std::printf("%d steps, %d states of the disk after a power cut checked\n", steps, states);
}

// Another run holds the pair's lock: this one says once that it waits, then
// finishes when the lock is released.
TEST(LockHeldByAnotherRun, WaitIsAnnouncedOnceThenTheRunCompletes) {
    TempDir dir;
    ASSERT_EQ(runCommand("mkdir " + q(dir.file("out"))).exitStatus, 0);
    const std::string script =
        "cd " + q(dir.file("out")) + " && exec 9>font.lock && flock 9 && "
        "{ " + q(kTool) + " " + pairArgs() + " -o font 9>&- >/dev/null 2>../err & } && pid=$! && "
        "for i in $(seq 300); do grep -q waiting ../err && break; sleep 0.1; done && "
        "sleep 0.5 && kill -0 $pid && test ! -e font.c && "
        "exec 9>&- && wait $pid && cat ../err";
    CommandResult r = runCommand(script);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "glyphsmith: note: waiting for another run writing the same pair, which holds ./font.lock\n")
        << "one line on standard error, naming the lock file";
    EXPECT_TRUE(filesIn(dir.file("out")) == [&] {
        auto pair = undisturbedPair(pairArgs());
        pair["font.lock"] = "";
        return pair;
    }()) << "the new pair, and the lock file the other run made";
}

// Every allocation of a small -b run refused in turn, one per run: the run
// either does not notice (the same outputs as an undisturbed run) or says
// "out of memory" in one line, exits 1 and leaves the folder as it was. The
// allocations are shared out among a few tests that ctest runs side by side.
constexpr int kAllocationShares = 6;

class AllocationRefused : public testing::TestWithParam<int> {};

TEST_P(AllocationRefused, EachOneEndsInTheSameOutputsOrOutOfMemory) {
    if (GS_SANITIZED) GTEST_SKIP() << "the sanitizer's allocator and a preloaded one get in each other's way";
    const std::string shim = GS_FAILING_ALLOCATOR;
    TempDir dir;
    writeFileBytes(dir.file("letters.txt"), "ABC");
    const std::string tool = q(kTool) + " -t " + q(GS_TEST_FONT) + " -i " + q(dir.file("letters.txt")) +
                             " --size 16 -b -j 1 -o font";
    const std::string run = tool + " >/dev/null";
    ASSERT_EQ(runCommand("mkdir " + q(dir.file("counted")) + " && cd " + q(dir.file("counted")) + " && GS_FAIL_ALLOC_COUNT=" +
                         q(dir.file("count")) + " LD_PRELOAD=" + q(shim) + " " + run).exitStatus, 0);
    const auto fresh = filesIn(dir.file("counted"));
    const int allocations = std::stoi(readFileBytes(dir.file("count")));
    ASSERT_GT(allocations, 50) << "the allocator did not count";
    std::string freeTypeCrashes;
    for (int n = 1 + GetParam(); n <= allocations; n += kAllocationShares) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const std::string folder = dir.file("run");
        runCommand("rm -rf " + q(folder) + " && mkdir " + q(folder));
        writeFileBytes(folder + "/font.c", kOld);
        writeFileBytes(folder + "/font.bin", kOld);
        const auto before = filesIn(folder);
        const std::string refused = "cd " + q(folder) + " && GS_FAIL_ALLOC_AT=" + std::to_string(n) + " LD_PRELOAD=" + q(shim) + " ";
        CommandResult r = runCommand(refused + run);
        const auto after = filesIn(folder);
        if (r.exitStatus == 128 + 11) {
            // FreeType 2.12.1 crashes when some allocations inside FT_Load_Glyph
            // fail (its TrueType loader uses a context it could not set up).
            // Nothing outside FreeType can avoid it; such a run is passed over,
            // every other crash fails.
            CommandResult trace = runCommand("cd " + q(folder) + " && gdb -q -batch -ex run -ex bt --args env GS_FAIL_ALLOC_AT=" +
                                             std::to_string(n) + " LD_PRELOAD=" + q(shim) + " " + tool + " 2>&1");
            bool insideFreeType = trace.out.find("#0 ") != std::string::npos &&
                                  trace.out.find("libfreetype.so", trace.out.find("#0 ")) < trace.out.find("#1 ") &&
                                  trace.out.find("FT_Load_Glyph") != std::string::npos;
            EXPECT_TRUE(insideFreeType) << "a crash outside FreeType:\n" << trace.out;
            if (insideFreeType) freeTypeCrashes += " " + std::to_string(n);
            continue;
        }
        if (r.exitStatus == 0) {
            EXPECT_TRUE(after == fresh) << "exit 0 with outputs other than an undisturbed run's\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line:\n" << r.err;
        EXPECT_TRUE(after == before) << "the old pair, and nothing else";
    }
    if (!freeTypeCrashes.empty()) {
        RecordProperty("freetype_crashes", freeTypeCrashes);
        std::printf("passed over, FreeType itself crashed when these allocations failed:%s\n", freeTypeCrashes.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, AllocationRefused, testing::Range(0, kAllocationShares));

// An address-space limit (ulimit -v) from 6 MiB to 1 GiB on a run with a
// fallback font, kerned and plain, in every form: each run either writes what
// an unlimited run writes or exits 1 with one "out of memory" line and leaves
// the folder as it was. Never an abort (GLib's, which HarfBuzz brings), never
// exit 0 with other bytes (a font without its kerning). The limits are in
// KiB; GLYPHSMITH_SWEEP_STEP_KIB walks every step of that size up to 64 MiB
// instead, for a fine sweep by hand.
struct MemorySweepCase {
    const char* name;
    const char* options;
};

void PrintTo(const MemorySweepCase& c, std::ostream* out) { *out << c.name; }

std::vector<long> sweepLimitsKiB() {
    std::vector<long> limits;
    const char* step = std::getenv("GLYPHSMITH_SWEEP_STEP_KIB");
    if (step && std::atol(step) > 0) {
        for (long kib = 6 * 1024; kib < 64 * 1024; kib += std::atol(step)) limits.push_back(kib);
    } else {
        for (long mib : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 24, 32}) limits.push_back(mib * 1024);
    }
    for (long mib : {64, 128, 256, 1024}) limits.push_back(mib * 1024);
    return limits;
}

class MemoryLimitSweep : public testing::TestWithParam<MemorySweepCase> {};

TEST_P(MemoryLimitSweep, EachLimitGivesTheSameOutputsOrOutOfMemory) {
    if (GS_SANITIZED) GTEST_SKIP() << "the sanitizer reserves far more address space than any limit swept";
    // One worker, so each limit refuses the same allocation every time: with several, a refusal can land
    // inside FreeType 2.12.1's FT_Load_Glyph, which then crashes on its own (docs/failure-safety.md).
    const std::string run = q(kTool) + " -t " + q(kDejaVu) + " --fallback " + q(GS_DROID_FALLBACK) +
                            " --ascii --zHanCom --size 16 " + GetParam().options + " -j 1 -o font >/dev/null";
    const auto fresh = undisturbedPair(std::string("-t ") + q(kDejaVu) + " --fallback " + q(GS_DROID_FALLBACK) +
                                       " --ascii --zHanCom --size 16 " + GetParam().options);
    ASSERT_FALSE(fresh.empty());
    TempDir dir;
    const std::string folder = dir.file("run");
    std::map<std::string, int> outcomes;
    for (long kib : sweepLimitsKiB()) {
        SCOPED_TRACE("ulimit -v " + std::to_string(kib));
        runCommand("rm -rf " + q(folder) + " && mkdir " + q(folder));
        for (const auto& file : fresh) writeFileBytes(folder + "/" + file.first, kOld);
        const auto before = filesIn(folder);
        CommandResult r = runCommand("cd " + q(folder) + " && ulimit -v " + std::to_string(kib) + " && " + run);
        const auto after = filesIn(folder);
        if (r.exitStatus == 0) {
            EXPECT_TRUE(after == fresh) << "exit 0 with outputs other than an unlimited run's\n" << r.err;
            ++outcomes["the same outputs"];
            continue;
        }
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_NE(r.err.find("glyphsmith: error: out of memory"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("glyphsmith: error: "), r.err.rfind("glyphsmith: error: ")) << "one error line:\n" << r.err;
        EXPECT_TRUE(after == before) << "the old outputs, and nothing else";
        ++outcomes["out of memory"];
    }
    std::string tally;
    for (const auto& outcome : outcomes) tally += " " + outcome.first + ": " + std::to_string(outcome.second) + ";";
    RecordProperty("outcomes", tally);
    std::printf("%s:%s\n", GetParam().name, tally.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MemoryLimitSweep,
    testing::Values(MemorySweepCase{"CKerned", "-c --metrics font"}, MemorySweepCase{"CPlain", "-c"},
                    MemorySweepCase{"CompressedKerned", "-c --compress --metrics font"},
                    MemorySweepCase{"BinLevel0Kerned", "-b --level 0 --metrics font"},
                    MemorySweepCase{"BinLevel0Plain", "-b --level 0"},
                    MemorySweepCase{"BinLevel1Kerned", "-b --level 1 --metrics font"},
                    MemorySweepCase{"BinfontKerned", "--binfont --compress --metrics font"},
                    MemorySweepCase{"BinfontPlain", "--binfont"}),
    [](const testing::TestParamInfo<MemorySweepCase>& info) { return info.param.name; });

// A real full file system (a small tmpfs, so the test needs to be root):
// the error names the output whose write ran out of room first.
struct FullDiskCase {
    const char* name;
    const char* letters;  // the options that choose the letters and the form
    int freeKiB;          // room left on the file system
    const char* named;    // the file the error line must name
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDisk : public testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, NamesTheFileThatRanOutOfRoom) {
    const FullDiskCase& c = GetParam();
    TempDir dir;
    const std::string mount = dir.file("disk");
    if (runCommand("mkdir " + q(mount) + " && mount -t tmpfs -o size=4m glyphsmith-test " + q(mount)).exitStatus != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const std::string fill = "head -c " + std::to_string(4096 - c.freeKiB) + "k /dev/zero >" + q(mount + "/filler");
    runCommand(fill);
    writeFileBytes(mount + "/font.c", kOld);
    writeFileBytes(mount + "/font.bin", kOld);
    const auto before = filesIn(mount);
    CommandResult r = runCommand("cd " + q(mount) + " && " + q(kTool) + " " + c.letters + " -o font >/dev/null");
    const auto after = filesIn(mount);
    runCommand("umount " + q(mount));
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, std::string("glyphsmith: error: cannot write ./") + c.named + ": No space left on device\n");
    EXPECT_TRUE(after == before) << "the old pair, and nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FullDisk,
    testing::Values(
        // The .bin outgrows its buffer while the letters are written, long before the .c is closed.
        FullDiskCase{"BinFillsWhileRendering", "-t " GS_DROID_FALLBACK " --zHanCom -b --level 0 -j 1", 300, "font.bin"},
        FullDiskCase{"BinFillsAtLevel1", "-t " GS_DROID_FALLBACK " --zHanCom -b --level 1 -j 1", 700, "font.bin"},
        // Nothing reaches the disk before the end; the .c, closed first, finds it full.
        FullDiskCase{"CFillsWhenClosed", "-t " GS_DEJAVU_SANS " --ascii -b --level 1", 8, "font.c"}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

}  // namespace
