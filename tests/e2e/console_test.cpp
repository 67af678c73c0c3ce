// What a run prints where: the progress line redrawn on a terminal and drawn
// once elsewhere, --quiet, and the lines that tell a user what to change.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;

std::string echoLines(const std::string& font) {
    return "param.bpp:4\nparam.size:24\nparam.outFileType:0\nparam.cLevel:0\nparam.ascii:0\n"
           "param.zHanAll:0\nparam.zHanCom:0\nparam.outPath:./\nparam.outFileName:myFont\nparam.fontFile:" +
           font + "\nparam.inputFileName:\n";
}

std::string barLine(const std::string& caption, int filled, int percent) {
    return caption + "[" + std::string(filled, '*') + std::string(50 - filled, ' ') + "][" +
           std::to_string(percent) + "%]";
}

std::string withCarriageReturns(const std::string& text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// The run of `args` in `dir` on a pseudo-terminal (util-linux script):
// standard output and error as the terminal shows them, the tty's \r\n line ends.
CommandResult onTerminal(const TempDir& dir, const std::string& args) {
    std::string command = "cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " " + args;
    return runCommand("script -qec " + shellQuote(command) + " /dev/null");
}

CommandResult inPipe(const TempDir& dir, const std::string& args) {
    return runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " " + args + " | cat");
}

// Three letters: the bar at 33, 66 and 100 %, each caption the letter before.
const std::string kThreeLetters = "-t " + shellQuote(kDejaVu) + " --symbols ABC";

TEST(ConsoleOutput, ATerminalSeesTheLineRedrawnForEveryLetter) {
    if (runCommand("command -v script").exitStatus != 0) GTEST_SKIP() << "no script (util-linux)";
    TempDir dir;
    CommandResult r = onTerminal(dir, kThreeLetters);
    ASSERT_EQ(r.exitStatus, 0) << r.out;
    const std::string redraw = "       \r";
    EXPECT_EQ(r.out, withCarriageReturns(echoLines(kDejaVu) + "input letterNum:3\nfinal letterNum:3\n") +
                         barLine("", 17, 33) + redraw + barLine("A", 34, 66) + redraw + barLine("B", 50, 100) +
                         redraw + "\r\n");
}

TEST(ConsoleOutput, APipeSeesOnlyTheLastLine) {
    TempDir dir;
    CommandResult r = inPipe(dir, kThreeLetters);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, echoLines(kDejaVu) + "input letterNum:3\nfinal letterNum:3\n" + barLine("B", 50, 100) + "\n");
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// --quiet leaves warnings and errors, on a terminal as in a pipe; the outputs are the same.
TEST(ConsoleOutput, QuietLeavesOnlyWarningsAndErrors) {
    TempDir loud, quiet;
    ASSERT_EQ(inPipe(loud, kThreeLetters + " --compress").exitStatus, 0);
    CommandResult piped = inPipe(quiet, kThreeLetters + " --compress --quiet");
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err, "") << "the --compress note is left out";
    EXPECT_EQ(readFileBytes(quiet.file("myFont.c")), readFileBytes(loud.file("myFont.c")));

    CommandResult warned = inPipe(quiet, kThreeLetters + " --symbols 中 --quiet");
    EXPECT_EQ(warned.exitStatus, 0);
    EXPECT_EQ(warned.out, "");
    EXPECT_EQ(warned.err.rfind("glyphsmith: warning: the font has no glyph for 1 letter (U+4E2D)", 0), 0u) << warned.err;

    if (runCommand("command -v script").exitStatus != 0) GTEST_SKIP() << "no script (util-linux)";
    CommandResult terminal = onTerminal(quiet, kThreeLetters + " --quiet");
    EXPECT_EQ(terminal.exitStatus, 0);
    EXPECT_EQ(terminal.out, "");
    CommandResult failed = onTerminal(quiet, kThreeLetters + " --quiet --size 7");
    EXPECT_EQ(failed.exitStatus, 2);
    EXPECT_EQ(failed.out, withCarriageReturns("param error: \"--size\" Font size no support, range:8 < size < 256\n"
                                              "glyphsmith: error: --size 7 is refused: write --size PIXELS (PIXELS: 9 "
                                              "to 255)\n"));
}

// What -o becomes, and the line that says so.
TEST(ConsoleOutput, TheOutputNameIsExplained) {
    struct Case {
        std::string args;
        std::string files;  // what the folder holds afterwards
        std::string source;  // the .c among them
        std::string object;
        std::string err;
    } cases[] = {
        {"-o ui_font_16.c", "ui_font_16.c\n", "ui_font_16.c", "ui_font_16",
         "glyphsmith: warning: -o takes the name without extension, so .c is taken off ui_font_16.c: writing "
         "./ui_font_16.c with the font object ui_font_16\n"},
        {"-b -o han.bin", "han.bin\nhan.c\n", "han.c", "han",
         "glyphsmith: warning: -o takes the name without extension, so .bin is taken off han.bin: writing ./han.c "
         "and ./han.bin with the font object han\n"},
        {"-o 界面字体_16", "界面字体_16.c\n", "界面字体_16.c", "_____________16",
         "glyphsmith: warning: the font object is named _____________16 (one _ for each byte of 界面字体_16 beyond "
         "ASCII); to choose its name, give -o a name of ASCII letters, digits and _, such as -o font_24\n"},
        {"-o my-font", "my-font.c\n", "my-font.c", "my_font",
         "glyphsmith: note: the font object is named my_font, since my-font is not a C identifier\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CommandResult r = inPipe(dir, kThreeLetters + " " + c.args);
        EXPECT_EQ(r.exitStatus, 0) << c.args << r.err;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, c.files) << c.args;
        EXPECT_NE(readFileBytes(dir.file(c.source)).find("lv_font_t " + c.object + " = {"), std::string::npos) << c.args;
    }
}

// A font without any of the letters asked would make a font of missing-glyph
// boxes: the run fails in one line and keeps the old output.
TEST(ConsoleOutput, AFontWithNoneOfTheLettersFailsTheRun) {
    TempDir dir;
    writeFileBytes(dir.file("myFont.c"), "old output\n");
    std::string font = shellQuote(kDejaVu);
    CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " -t " + font +
                                 " -r 0x4E00-0x4E02 --quiet");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "glyphsmith: error: " + kDejaVu +
                         " has a glyph for none of the 3 letters asked (U+4E00, U+4E01, U+4E02); no output written: "
                         "choose a font that has them, or add one with --fallback FONT\n");
    EXPECT_EQ(readFileBytes(dir.file("myFont.c")), "old output\n");

    CommandResult some = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " -t " + font +
                                    " -r 0x41,0x4E00 --quiet");
    EXPECT_EQ(some.exitStatus, 0) << "one letter is there: a warning only";
    EXPECT_NE(some.err.find("warning: the font has no glyph for 1 letter"), std::string::npos) << some.err;
}

// input letterNum and final letterNum differ: one note says by what.
TEST(ConsoleOutput, DifferentCountsAreExplained) {
    TempDir dir;
    CommandResult r = inPipe(dir, "-t " + shellQuote(kDejaVu) + " --symbols ABA --symbols B");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("input letterNum:4\nfinal letterNum:2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err,
              "glyphsmith: note: input letterNum counts every letter read, final letterNum each letter converted "
              "once: 2 repeats left out\n");
}

}  // namespace
