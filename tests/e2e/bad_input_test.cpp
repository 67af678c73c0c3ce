#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kDroid = GS_DROID_FALLBACK;
const std::string kOld = "old output\n";

// Builds the shell command around `run` (the quoted tool and its arguments).
using Wrap = std::function<std::string(const TempDir& dir, const std::string& run)>;

// One row: what the run is given, what it must answer.
struct BadInputCase {
    const char* name;
    // Prepares files in `dir` and returns the arguments after the tool's name,
    // or an empty text when this machine cannot set the case up.
    std::function<std::string(const TempDir& dir)> prepare;
    int exitStatus;             // 128 + N for a run that must end by signal N
    const char* line;           // must appear in standard output or standard error
    const char* absent = nullptr;  // must appear in neither
    Wrap wrap = nullptr;        // runs the tool inside a shell command of its own
    int signal = 0;             // sent once the run's first temporary exists
    bool likePlainRun = false;  // the outputs equal those of a run with an ordinary console
};

std::string inShell(const std::string& path) { return shellQuote(path); }

std::string truncatedDejaVu(const TempDir& dir, size_t length) {
    std::string font = readFileBytes(kDejaVu);
    writeFileBytes(dir.file("font.ttf"), font.substr(0, length));
    return dir.file("font.ttf");
}

std::string randomBytes(size_t length) {
    std::mt19937 generator(20261222);
    std::string bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(generator());
    return bytes;
}

// A font the fuzzer found, without the 12 bytes of fuzzing parameters in front.
std::string fuzzFont(const TempDir& dir, const std::string& name) {
    std::string input = readFileBytes(std::string(GS_SOURCE_DIR) + "/fuzz/regressions/fuzz_font/" + name);
    writeFileBytes(dir.file("fuzzed.font"), input.substr(12));
    return dir.file("fuzzed.font");
}

std::string withText(const TempDir& dir, const std::string& text, const std::string& font = kDejaVu) {
    writeFileBytes(dir.file("chars.txt"), text);
    return "-t " + inShell(font) + " -i " + inShell(dir.file("chars.txt"));
}

std::string tenMegabytesOfText() {
    std::string block = "glyphsmith 字体转换 ÀÉÎÕÜ\n";
    std::string text;
    while (text.size() < 10 * 1024 * 1024) text += block;
    return text;
}

// A directory the run cannot create files in, also as root.
std::string unwritableDirectory(const TempDir& dir) {
    if (::geteuid() == 0) return "/proc/";
    std::string path = dir.file("readonly/");
    runCommand("mkdir " + inShell(path) + " && chmod 555 " + inShell(path));
    return path;
}

// Shell text that waits until the run `$pid` has created its first
// temporary in DIR (or has ended).
std::string awaitTemporary(const std::string& dir) {
    return "while kill -0 $pid 2>/dev/null && ! ls " + inShell(dir) + " | grep -q tmp-; do :; done; ";
}

// The run in the background, `then` once its temporaries exist, and the run's status.
Wrap whileRunning(const std::string& then, const std::string& afterwards = ":") {
    return [then, afterwards](const TempDir& d, const std::string& run) {
        return run + " >/dev/null & pid=$!; " + awaitTemporary(d.file("out")) + then +
               "; wait $pid; status=$?; " + afterwards + "; exit $status";
    };
}

// Two -b runs with different options writing the same pair, 40 times: each
// pair left behind must be the one a lone run of either writes.
std::string racingPairs(const TempDir& d, const std::string&) {
    std::string tool = inShell(kTool) + " -t " + inShell(kDejaVu) + " --ascii -b ";
    std::string a = tool + "--bpp 2 --size 20", b = tool + "--bpp 4 --size 30";
    std::string out = inShell(d.file("out")) + "/myFont", refA = inShell(d.file("a")), refB = inShell(d.file("b"));
    auto same = [&](const std::string& ref) {
        return "cmp -s " + out + ".c " + ref + "/myFont.c && cmp -s " + out + ".bin " + ref + "/myFont.bin";
    };
    return "mkdir " + refA + " " + refB + " && " + a + " -o " + refA + "/myFont >/dev/null && " + b + " -o " + refB +
           "/myFont >/dev/null || exit 9; for i in $(seq 40); do " + a + " -o " + out + " >/dev/null & " + b +
           " -o " + out + " >/dev/null & wait; { " + same(refA) + "; } || { " + same(refB) +
           "; } || { echo \"trial $i left a mixed pair\"; exit 9; }; done; echo '40 pairs from one run each'";
}

std::string immutableBin(const TempDir& d) {
    if (::geteuid() != 0) return "";
    if (runCommand("chattr +i " + inShell(d.file("out/myFont.bin"))).exitStatus != 0) return "";
    return "-t " + inShell(kDejaVu) + " --ascii -b";
}

// A "font" of 1 GiB (sparse, no disk space used) read under a 200 MB address-space limit.
// The sanitizers reserve far more address space than that, so only a plain build runs it.
std::string fontBeyondTheMemoryLimit(const TempDir& d) {
    if (GS_SANITIZED) return "";
    runCommand("truncate -s 1G " + inShell(d.file("huge.ttf")));
    return "-t " + inShell(d.file("huge.ttf")) + " --ascii";
}

std::string blankDroidHan(const TempDir& d) {
    std::string font = readFileBytes(kDroid);
    writeFileBytes(d.file("cut.ttf"), font.substr(0, font.size() / 4));
    return "-t " + inShell(d.file("cut.ttf")) + " --zHanCom";
}

// Old pictures beside the old outputs, and `args` asking for both pictures.
std::string withPictures(const TempDir& d, const std::string& args) {
    writeFileBytes(d.file("out/preview.png"), kOld);
    writeFileBytes(d.file("out/sheet.png"), kOld);
    return args + " --preview " + inShell(d.file("out/preview.png")) + " --sheet " + inShell(d.file("out/sheet.png"));
}

const BadInputCase kCases[] = {
    {"EmptyFontFile", [](const TempDir& d) { writeFileBytes(d.file("font.ttf"), ""); return "-t " + inShell(d.file("font.ttf")) + " --ascii"; },
     1, "can not open font file:"},
    {"FontCutInTheHeader", [](const TempDir& d) { return "-t " + inShell(truncatedDejaVu(d, 12)) + " --ascii"; },
     1, "can not open font file:"},
    {"FontCutInTheTables", [](const TempDir& d) { return "-t " + inShell(truncatedDejaVu(d, 4000)) + " --ascii"; },
     1, "can not open font file:"},
    {"FontCutInTheGlyphs", [](const TempDir& d) { return "-t " + inShell(truncatedDejaVu(d, 300000)) + " --ascii"; },
     1, "can not open font file:"},
    {"RandomBytes", [](const TempDir& d) { writeFileBytes(d.file("font.ttf"), randomBytes(65536)); return "-t " + inShell(d.file("font.ttf")) + " --ascii"; },
     1, "can not open font file:"},
    {"FontIsADirectory", [](const TempDir& d) { return "-t " + inShell(d.path) + " --ascii"; },
     1, "can not open font file:"},
    {"FontCollectionUsesFaceZero", [](const TempDir&) { return "-t " + inShell(GS_FONT_COLLECTION) + " --ascii --size 12"; },
     0, "final letterNum:95"},
    {"WoffFont", [](const TempDir&) { return "-t " + inShell(GS_WOFF_FONT) + " --ascii --size 16"; },
     0, "final letterNum:95"},
    {"EveryGlyphFails", [](const TempDir& d) { return withText(d, "ABC", GS_ALL_BROKEN_FONT); },
     1, "could not render any of the 3 letters"},
    {"SomeGlyphsFail", [](const TempDir& d) { return withText(d, "AHI", GS_SOME_BROKEN_FONT) + " --size 16"; },
     0, "2 letters could not be rendered (the first is U+0048)"},
    {"BitmapOnlyFontWithoutThatSize", [](const TempDir&) { return "-t " + shellQuote(GS_BITMAP_FONT) + " --ascii --size 24"; },
     1, "no outlines and no bitmap strike of 24 pixels; its strikes are 16"},
    {"BinaryFontOutgrowsItsIndex", [](const TempDir&) { return "-t " + inShell(GS_DROID_FALLBACK) + " --zHanCom --size 16 --bpp 8 --binfont"; },
     1, "beyond LVGL's 20-bit limit of 1,048,575; use -b"},
    // Neither damaged font draws a pixel for any letter.
    {"GlyphWithoutPixelMemory", [](const TempDir& d) { return "-t " + inShell(fuzzFont(d, "bdf-glyph-without-bitmap-4bpp")) + " --ascii --size 16 --bpp 4"; },
     1, "final letterNum:95"},
    {"HugeDamagedGlyph", [](const TempDir& d) { return withText(d, "DE", fuzzFont(d, "huge-glyph-timeout")) + " --size 20 --bpp 8"; },
     1, "1 letter could not be rendered (the first is U+0045)"},
    {"InvalidUtf8AtTheStart", [](const TempDir& d) { return withText(d, "\xFF" "abc"); },
     1, "not valid UTF-8 at byte 0", "no characters"},
    {"InvalidUtf8InTheMiddle", [](const TempDir& d) { return withText(d, "ab\xC3(cd"); },
     1, "not valid UTF-8 at byte 2", "no characters"},
    {"InvalidUtf8AtTheEnd", [](const TempDir& d) { return withText(d, "abc\xE4\xB8") + " --ascii"; },
     1, "not valid UTF-8 at byte 3", "no characters"},
    // Texts as editors save them: "ANSI" (here GBK) is refused with the way out, the marks are no letters.
    {"GbkTextNamesTheFileAndLine", [](const TempDir& d) { return withText(d, "AB\n\xD6\xD0\xCE\xC4\n"); },
     1, "chars.txt is not valid UTF-8 at byte 3 (line 2); save it as UTF-8 and run again", "final letterNum"},
    {"Utf8ByteOrderMarkIsNoLetter", [](const TempDir& d) { return withText(d, "\xEF\xBB\xBF" "AB"); },
     0, "input letterNum:2\nfinal letterNum:2\n", "U+FEFF"},
    {"Utf16LEWithItsMark", [](const TempDir& d) { return withText(d, std::string("\xFF\xFE" "A\0\x3D\xD8\x00\xDE" "B\0\n\0", 12)); },
     0, "input letterNum:4\nfinal letterNum:3\n", "skipped"},
    {"Utf16BEWithItsMark", [](const TempDir& d) { return withText(d, std::string("\xFE\xFF\0A\0B\0C", 8)); },
     0, "input letterNum:3\nfinal letterNum:3\n"},
    {"Utf16LoneSurrogate", [](const TempDir& d) { return withText(d, std::string("\xFF\xFE" "A\0\x00\xDC", 6)); },
     1, "chars.txt is not valid UTF-16 at byte 4 (line 1); save it as UTF-8"},
    {"NulEndsTheText", [](const TempDir& d) { return withText(d, std::string("AB\0CD", 5)); },
     0, "final letterNum:2"},
    {"TenMegabytesOfText", [](const TempDir& d) { return withText(d, tenMegabytesOfText()); },
     0, "final letterNum:"},
    {"TextOf2GiB", [](const TempDir& d) {
         runCommand("truncate -s 2G " + inShell(d.file("huge.txt")));  // sparse: no disk space used
         return "-t " + inShell(kDejaVu) + " -i " + inShell(d.file("huge.txt"));
     },
     1, "is 2 GiB or larger"},
    {"ControlCharactersOnly", [](const TempDir& d) { return withText(d, "\r\n\t\x01\x1f"); },
     1, "no characters to convert"},
    {"UnwritableOutputDirectory", [](const TempDir& d) { return "-t " + inShell(kDejaVu) + " --ascii -o " + inShell(unwritableDirectory(d) + "font"); },
     1, "cannot create"},
    {"DiskFull", [](const TempDir& d) { return "-t " + inShell(kDejaVu) + " --ascii -b -o " + inShell(d.file("out/myFont")); },
     1, "cannot write"},
    // A small file-size limit stands for a full disk; SIGXFSZ is ignored so writes fail instead.
    // Both outputs grow past the limit; the .bin first, while rendering, the .c only when it is closed.
    {"DiskFullNamesTheFileThatFilledIt", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanCom -b --level 1"; },
     1, "myFont.bin: File too large", nullptr, [](const TempDir&, const std::string& run) { return "ulimit -f 600 && trap '' XFSZ && " + run; }},

    // Closed console descriptors: the outputs hold the font and nothing else.
    {"StandardOutputClosed", [](const TempDir&) { return "-t " + inShell(kDejaVu) + " --ascii -b"; },
     0, "", nullptr, [](const TempDir&, const std::string& run) { return run + " >&-"; }, 0, true},
    {"StandardErrorClosed", [](const TempDir& d) { return withText(d, "AD\xE4\xB8\x80", GS_TEST_FONT) + " --size 16 -b --level 1"; },
     0, "final letterNum:3", nullptr, [](const TempDir&, const std::string& run) { return run + " 2>&-"; }, 0, true},
    {"AllThreeClosed", [](const TempDir& d) { return withText(d, "AD\xE4\xB8\x80", GS_TEST_FONT) + " --size 16 -b"; },
     0, "", nullptr, [](const TempDir&, const std::string& run) { return run + " <&- >&- 2>&-"; }, 0, true},

    // Signals during the run: temporaries removed, then the signal's own end.
    {"Interrupted", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -b"; }, 128 + SIGINT, "", nullptr, nullptr, SIGINT},
    {"Terminated", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -b"; }, 128 + SIGTERM, "", nullptr, nullptr, SIGTERM},
    {"HungUp", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -c --size 12"; }, 128 + SIGHUP, "", nullptr, nullptr, SIGHUP},
    {"BrokenPipeSignal", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -b"; }, 128 + SIGPIPE, "", nullptr, nullptr, SIGPIPE},
    {"OutputPipedIntoHead", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -b"; },
     128 + SIGPIPE, "", nullptr, [](const TempDir& d, const std::string& run) {
         std::string status = inShell(d.file("status"));
         return "{ " + run + "; echo $? >" + status + "; } | head -c 1 >/dev/null; exit $(cat " + status + ")";
     }},

    // The mapped font file cut short while the run renders from it (one
    // thread, so the rendering is still going on): no signal ends the run,
    // it names the font and keeps the earlier outputs.
    {"FontShrinksDuringTheRun", [](const TempDir& d) {
         writeFileBytes(d.file("font.ttf"), readFileBytes(kDroid));
         return "-t " + inShell(d.file("font.ttf")) + " --zHanAll -b -j 1";
     },
     1, "font.ttf became shorter while it was read", nullptr, whileRunning(": >font.ttf")},
    {"FontFromAPipe", [](const TempDir&) { return "-t /dev/stdin --ascii"; },
     0, "final letterNum:95", nullptr, [](const TempDir&, const std::string& run) { return run + " <" + inShell(kDejaVu); }},

    // The -b pair: both targets checked before either is replaced, a late failure puts the first back.
    {"BinIsADirectory", [](const TempDir& d) {
         runCommand("rm " + inShell(d.file("out/myFont.bin")) + " && mkdir " + inShell(d.file("out/myFont.bin")));
         return "-t " + inShell(kDroid) + " --zHanAll -b";
     },
     1, "myFont.bin: it is a directory; nothing written", "%]"},
    {"CIsADirectory", [](const TempDir& d) {
         runCommand("rm " + inShell(d.file("out/myFont.c")) + " && mkdir " + inShell(d.file("out/myFont.c")));
         return "-t " + inShell(kDroid) + " --zHanAll";
     },
     1, "myFont.c: it is a directory; nothing written", "%]"},
    {"BinIsImmutable", immutableBin, 1, "myFont.bin: it is immutable or append-only; nothing written", nullptr,
     [](const TempDir& d, const std::string& run) { return run + "; status=$?; chattr -i " + inShell(d.file("out/myFont.bin")) + "; exit $status"; }},
    {"BinBecomesADirectoryWhileRendering", [](const TempDir&) { return "-t " + inShell(kDroid) + " --zHanAll -b"; },
     1, "myFont.bin: Is a directory", nullptr,
     whileRunning("rm out/myFont.bin && mkdir out/myFont.bin && touch out/myFont.bin/x",
                  "rm -r out/myFont.bin && printf 'old output\\n' >out/myFont.bin")},
    {"RacingPairRuns", [](const TempDir&) { return "-t " + inShell(kDejaVu) + " --ascii -b"; },
     0, "40 pairs from one run each", nullptr, racingPairs},

    // An output that is also an input.
    {"FontIsTheOutput", [](const TempDir& d) {
         writeFileBytes(d.file("out/myFont.c"), readFileBytes(kDejaVu));
         return "-t " + inShell(d.file("out/myFont.c")) + " --ascii";
     },
     1, "myFont.c is the font file"},
    {"TextIsTheBinOutput", [](const TempDir& d) {
         writeFileBytes(d.file("out/myFont.bin"), "ABC");
         return "-t " + inShell(kDejaVu) + " -i " + inShell(d.file("out/myFont.bin")) + " -b";
     },
     1, "myFont.bin is the character text"},

    // The pictures are outputs like the others: a failed run keeps the old ones as they were.
    {"PicturesKeptWhenTheFontDrawsNothing", [](const TempDir& d) { return withPictures(d, blankDroidHan(d)); },
     1, "6763 letters the font maps came out without a single pixel"},
    {"PicturesKeptWhenTerminated", [](const TempDir& d) { return withPictures(d, "-t " + inShell(kDroid) + " --zHanAll -b"); },
     128 + SIGTERM, "", nullptr, nullptr, SIGTERM},
    {"PreviewIsADirectory", [](const TempDir& d) {
         std::string args = withPictures(d, "-t " + inShell(kDejaVu) + " --ascii");
         runCommand("rm " + inShell(d.file("out/preview.png")) + " && mkdir " + inShell(d.file("out/preview.png")));
         return args;
     },
     1, "preview.png: it is a directory; nothing written"},
    {"SheetBecomesADirectoryWhileRendering", [](const TempDir& d) { return withPictures(d, "-t " + inShell(kDroid) + " --zHanAll -b"); },
     1, "sheet.png: Is a directory", nullptr,
     whileRunning("rm out/sheet.png && mkdir out/sheet.png && touch out/sheet.png/x",
                  "rm -r out/sheet.png && printf 'old output\\n' >out/sheet.png")},
    {"PreviewIsTheFont", [](const TempDir& d) {
         writeFileBytes(d.file("out/preview.png"), readFileBytes(kDejaVu));
         return "-t " + inShell(d.file("out/preview.png")) + " --ascii --preview " + inShell(d.file("out/preview.png"));
     },
     1, "preview.png is the font file"},
    {"PreviewAndSheetOneFile", [](const TempDir& d) {
         return withPictures(d, "-t " + inShell(kDejaVu) + " --ascii") + " --sheet " + inShell(d.file("out/preview.png"));
     },
     1, "preview.png is named for two outputs of the run"},
    {"PreviewTextNotUtf8", [](const TempDir& d) { return withPictures(d, "-t " + inShell(kDejaVu) + " --ascii --preview-text A\xff"); },
     1, "--preview-text is not UTF-8 text"},
    {"MissingTextBesideASet", [](const TempDir& d) { return "-t " + inShell(kDejaVu) + " --ascii -i " + inShell(d.file("nothere.txt")); },
     1, "param error: Can not open input file", "param.bpp"},
    {"DamagedFontDrawsNothing", blankDroidHan, 1, "6763 letters the font maps came out without a single pixel"},
    {"SomeMappedLettersBlank", [](const TempDir& d) { return withText(d, "AD \xE3\x80\x80", GS_TEST_FONT) + " --size 16"; },
     0, "1 letter the font maps came out without a single pixel (the first is U+0044)"},
    {"OutOfMemory", fontBeyondTheMemoryLimit, 1, "glyphsmith: error: out of memory", "bad_alloc",
     [](const TempDir&, const std::string& run) { return "ulimit -v 200000 && " + run; }},
    {"TextFromDevZero", [](const TempDir&) { return "-t " + inShell(kDejaVu) + " -i /dev/zero"; },
     1, "no characters to convert"},
    // 20 MB of text, the zero byte that ends it, then a pipe that never ends.
    {"TextEndsAtZeroInAPipeWithoutEnd", [](const TempDir&) { return "-t " + inShell(kDejaVu) + " -i /dev/stdin"; },
     0, "final letterNum:3", nullptr, [](const TempDir&, const std::string& run) {
         return "{ yes ABC | head -c 20000000; printf '\\000'; yes; } | " + run;
     }},
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class BadInput : public testing::TestWithParam<BadInputCase> {};

// Every entry of the folder: a file by its bytes, a folder as "<dir>".
std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = entry.path().string().substr(folder.size());
        contents[name] = entry.is_directory() ? "<dir>" : readFileBytes(entry.path().string());
    }
    return contents;
}

std::string names(const std::map<std::string, std::string>& contents) {
    std::string list;
    for (const auto& [name, bytes] : contents) list += name + " ";
    return list;
}

// Runs `command` and sends `signal` once a temporary shows up in `folder`;
// the exit status is 128 + the signal only when the signal ended the process.
CommandResult runAndSignal(const std::string& command, const std::string& folder, int signal) {
    TempDir scratch;
    pid_t child = ::fork();
    if (child == 0) {
        std::string full = "exec " + command + " </dev/null >" + inShell(scratch.file("out")) + " 2>" +
                           inShell(scratch.file("err"));
        ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    auto hasTemporary = [&folder] { return names(folderContents(folder)).find(".tmp-") != std::string::npos; };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (!hasTemporary() && ::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, signal);
    ::waitpid(child, &status, 0);
    CommandResult result;
    result.exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1000 + WEXITSTATUS(status);
    result.out = readFileBytes(scratch.file("out"));
    result.err = readFileBytes(scratch.file("err"));
    return result;
}

TEST_P(BadInput, AnswersWithOneLineAndKeepsEarlierOutputs) {
    const BadInputCase& c = GetParam();
    TempDir dir;
    runCommand("mkdir " + inShell(dir.file("out")));
    writeFileBytes(dir.file("out/myFont.c"), kOld);
    writeFileBytes(dir.file("out/myFont.bin"), kOld);
    std::string args = c.prepare(dir);
    if (args.empty()) GTEST_SKIP() << "this machine cannot set the case up";
    const std::string plainArgs = args;
    if (args.find(" -o ") == std::string::npos) args += " -o " + inShell(dir.file("out/myFont"));
    const auto before = folderContents(dir.file("out"));
    std::string run = shellQuote(kTool) + " " + args;
    // A small file-size limit stands for a full disk; SIGXFSZ is ignored so writes fail instead.
    if (std::string(c.name) == "DiskFull") run = "ulimit -f 4 && trap '' XFSZ && " + run;
    CommandResult r = c.signal ? runAndSignal(run, dir.file("out"), c.signal)
                               : runCommand("cd " + inShell(dir.path) + "; " + (c.wrap ? c.wrap(dir, run) : run));

    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
    EXPECT_NE((r.out + r.err).find(c.line), std::string::npos) << "stdout:\n" << r.out << "\nstderr:\n" << r.err;
    if (c.absent) {
        EXPECT_EQ((r.out + r.err).find(c.absent), std::string::npos) << r.out << r.err;
    }
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    const auto after = folderContents(dir.file("out"));
    if (c.exitStatus != 0) {
        EXPECT_TRUE(after == before) << "the old outputs byte for byte; before: " << names(before) << "after: " << names(after);
        return;
    }
    EXPECT_EQ(names(after), names(before)) << "no temporaries left";
    EXPECT_NE(after.at("/myFont.c"), kOld);
    bool pair = args.find(" -b") != std::string::npos;
    if (pair) {
        EXPECT_NE(after.at("/myFont.bin"), kOld);
    } else {
        EXPECT_EQ(after.at("/myFont.bin"), kOld) << "-c leaves a .bin alone";
    }
    if (!c.likePlainRun) return;
    runCommand("mkdir " + inShell(dir.file("plain")));
    CommandResult plain = runCommand(shellQuote(kTool) + " " + plainArgs + " -o " + inShell(dir.file("plain/myFont")));
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_EQ(after.at("/myFont.c"), readFileBytes(dir.file("plain/myFont.c")));
    if (pair) {
        EXPECT_EQ(after.at("/myFont.bin"), readFileBytes(dir.file("plain/myFont.bin")));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
