/*
 * Runs the command-line tool as a separate process through a shell and checks what a user would
 * see: the exit status, the text on each output stream, and the files left behind. The expected
 * statuses are 0 for success, 2 for a bad command line and 1 for a conversion that fails later.
 * Tests that care about files work in a TempDir, plant old content where needed, run the tool,
 * then read the directory back. Much of the checking is that a failed run leaves the old output
 * byte for byte and no extra files beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/usage_text.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// Both paths have to be absolute, because run() changes to / and other tests change to a temporary
// directory before the tool starts.
const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;

// Starts the tool from /, so output and font paths in args should be absolute. Neither args nor
// env is quoted here: callers apply shellQuote to each path themselves, and env may hold several
// assignments separated by spaces. The default fixes the locale so that results do not depend on
// the machine's settings.
CommandResult run(const std::string& args, const std::string& env = "LC_ALL=C") {
    return runCommand("cd / && env " + env + " " + shellQuote(kTool) + " " + args);
}

// Builds the parameter echo for a run with --ascii and otherwise default settings, such as 4 bpp
// and size 24. A test that passes --size or another setting cannot use it as it stands.
std::string echoLines(const std::string& outPath, const std::string& outFileName, const std::string& font,
                      const std::string& input = "") {
    return "param.bpp:4\nparam.size:24\nparam.outFileType:0\nparam.cLevel:0\nparam.ascii:1\n"
           "param.zHanAll:0\nparam.zHanCom:0\nparam.outPath:" + outPath + "\nparam.outFileName:" + outFileName +
           "\nparam.fontFile:" + font + "\nparam.inputFileName:" + input + "\n";
}

TEST(CommandLine, NoArgumentsPrintsTheHint) {
    CommandResult r = run("");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "Plese add \"-h\" param to show the help information\n");
}

TEST(CommandLine, HelpIsPrintedInTheConsoleEncoding) {
    // LC_ALL overrides LC_CTYPE, which overrides LANG, and an empty value counts as unset. The two
    // rows that test LC_CTYPE therefore empty LC_ALL first; otherwise a value inherited from the
    // caller's environment would decide the result.
    struct Case {
        std::string env;
        const std::string& text;
    } cases[] = {
        {"LC_ALL=C", usageTextGbk()},
        {"LC_ALL= LC_CTYPE=zh_CN.GBK LANG=", usageTextGbk()},
        {"LC_ALL= LC_CTYPE=en_US.UTF-8", usageTextUtf8()},
        {"LC_ALL=C.UTF-8", usageTextUtf8()},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Started inside the temporary directory instead of through run(), so that a file written
        // under a default relative name would show up in the listing below.
        CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && env " + c.env + " " + shellQuote(kTool) + " -h");
        EXPECT_EQ(r.exitStatus, 0) << c.env;
        EXPECT_EQ(r.out, c.text + "\n") << c.env;
        EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "") << "help must create no file";
    }
}

TEST(CommandLine, VersionIsOneLine) {
    // The last row names a font that does not exist and the second gives no font at all, so
    // --version has to win before either is noticed. The empty standard error also rules out a
    // warning about the unused options.
    for (const char* args : {"--version", "--ascii --version", "--version -t /nonexistent.ttf --ascii"}) {
        TempDir dir;
        CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " " + args);
        EXPECT_EQ(r.exitStatus, 0) << args;
        EXPECT_EQ(r.out, std::string("glyphsmith ") + GLYPHSMITH_VERSION + "\n") << args;
        EXPECT_EQ(r.err, "") << args;
        EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "") << "--version must create no file";
    }
    // Holds when the version has nothing but digits and dots: 1.2.0 would pass, while 1.2-rc would
    // stop the search at the hyphen.
    EXPECT_TRUE(std::string(GLYPHSMITH_VERSION).find_first_not_of("0123456789.") == std::string::npos);
}

TEST(CommandLine, ParamErrorsExitWithStatus2) {
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"--ascii", "param error: Please use \"-t\" to appoint a input font file\n"},
        {"-t x.ttf --size 300 --ascii", "param error: \"--size\" Font size no support, range:8 < size < 256\n"},
        {"-t x.ttf -i /nonexistent", "param error: Can not open input file \"/nonexistent\"\n"
                                     "param error: No any characters can be convered!\n"},
    };
    // Standard output is compared whole, including its spelling. The rows with x.ttf thus also
    // show that a parameter error comes alone, with no parameter echo and no complaint about
    // opening the font.
    for (const auto& c : cases) {
        CommandResult r = run(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

// Misread words change nothing in the run: the same console lines and font,
// with the warnings on standard error, also before a command-line error.
TEST(CommandLine, MisreadWordsAreWarnedAboutOnStandardError) {
    TempDir plainDir, misreadDir;
    std::string base = "-t " + shellQuote(kDejaVu) + " --ascii -o ";
    CommandResult plain = run(base + shellQuote(plainDir.file("myFont")));
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    // --size=16 is one word, so it is ignored and the size stays at its default of 24. Had it been
    // taken as a size, the .c file compared below would differ from the plain run's.
    CommandResult misread = run("--size=16 " + base + shellQuote(misreadDir.file("myFont")) + " --level 1");
    ASSERT_EQ(misread.exitStatus, 0) << misread.err;
    EXPECT_EQ(misread.err,
              "glyphsmith: warning: not an option, ignored: --size=16 (write \"--size 16\")\n"
              "glyphsmith: warning: --level has no effect without -b\n");
    // The comparison starts at param.fontFile because the param.outPath line before it names a
    // different temporary directory in each run. If either output lacked that line, find would
    // give npos and substr would throw, which fails the test too.
    EXPECT_EQ(misread.out.substr(misread.out.find("param.fontFile")), plain.out.substr(plain.out.find("param.fontFile")));
    EXPECT_EQ(readFileBytes(misreadDir.file("myFont.c")), readFileBytes(plainDir.file("myFont.c")));

    // --font is not an option, so its path does not count as the input font and the run ends as if
    // -t were absent. The warning has to come before the error that it helps to explain.
    CommandResult failed = run("--font " + shellQuote(kDejaVu) + " --ascii");
    EXPECT_EQ(failed.exitStatus, 2);
    EXPECT_EQ(failed.out, "param error: Please use \"-t\" to appoint a input font file\n");
    EXPECT_EQ(failed.err,
              "glyphsmith: warning: not an option, ignored: --font\n"
              "glyphsmith: error: name the font to convert with -t FONT\n");
}

TEST(CommandLine, EchoesElevenLinesAndWritesOnlyTheCFile) {
    TempDir dir;
    CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " -t " +
                                 shellQuote(kDejaVu) + " --ascii");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // rfind with position 0 can match only at the start, so this is a prefix test: the echo must
    // come first, and further output may follow it.
    EXPECT_EQ(r.out.rfind(echoLines("./", "myFont", kDejaVu), 0), 0u) << r.out;
    EXPECT_TRUE(fileExists(dir.file("myFont.c")));
    EXPECT_FALSE(fileExists(dir.file("myFont.bin")));
    EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "myFont.c\n");
}

TEST(CommandLine, AFontThatDoesNotOpenLeavesTheOldOutput) {
    TempDir dir;
    writeFileBytes(dir.file("notafont.ttf"), "this is not a font");
    writeFileBytes(dir.file("myFont.c"), "old output\n");
    // One file exists but is no font, the other is absent. Both give the same standard output,
    // with the echo printed before the open fails, and status 1 because the command line itself
    // was well formed.
    for (const std::string& font : {dir.file("notafont.ttf"), dir.file("missing.ttf")}) {
        CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " -t " +
                                     shellQuote(font) + " --ascii");
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, echoLines("./", "myFont", font) + "can not open font file:" + font + "\n");
        EXPECT_EQ(readFileBytes(dir.file("myFont.c")), "old output\n");
    }
    // Standard error says why a file that is there does not open; for a missing
    // file the line on standard output is all.
    struct Reason {
        std::string font, reason;
    } reasons[] = {
        {dir.file("notafont.ttf"), "glyphsmith: error: " + dir.file("notafont.ttf") +
                                       " is not a font file FreeType can open (invalid stream operation): give a "
                                       "TrueType, OpenType, WOFF, BDF or PCF font\n"},
        {dir.file("missing.ttf"), ""},
    };
    for (const Reason& c : reasons) {
        CommandResult r = run("-t " + shellQuote(c.font) + " --ascii -o " + shellQuote(dir.file("myFont")));
        EXPECT_EQ(r.err, c.reason);
    }
    EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "myFont.c\nnotafont.ttf\n");
}

TEST(CommandLine, AMissingOutputDirectoryIsNamed) {
    TempDir dir;
    std::string out = dir.file("absent/font");
    CommandResult r = run("-t " + shellQuote(kDejaVu) + " --ascii -o " + shellQuote(out));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find(dir.file("absent/")), std::string::npos) << r.err;
    // The first newline must be the last character, which means exactly one line. On empty text
    // both sides would wrap to the same largest value, so it is the check above that rules out a
    // silent failure.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    // The tool must not create the missing directory on its way to failing.
    EXPECT_FALSE(fileExists(dir.file("absent")));
}

TEST(CommandLine, AFailedWriteKeepsTheOldOutput) {
    TempDir dir;
    std::string old(5000, 'x');
    // Old copies of both files are planted for either kind, so a failing -c run must leave the
    // .bin alone as well.
    for (const char* kind : {"-c", "-b"}) {
        writeFileBytes(dir.file("myFont.c"), old);
        writeFileBytes(dir.file("myFont.bin"), old);
        // 8 blocks of 512 bytes: far less than a 24 px ASCII font needs.
        CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && ulimit -f 8 && trap '' XFSZ && " +
                                     shellQuote(kTool) + " " + kind + " -t " + shellQuote(kDejaVu) + " --ascii");
        EXPECT_EQ(r.exitStatus, 1) << kind;
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("myFont."), std::string::npos) << r.err;
        EXPECT_EQ(readFileBytes(dir.file("myFont.c")), old) << kind;
        EXPECT_EQ(readFileBytes(dir.file("myFont.bin")), old) << kind;
        EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "myFont.bin\nmyFont.c\n") << "no temporaries left";
    }
}

TEST(CommandLine, NoLettersFailsAndKeepsTheOldOutput) {
    TempDir dir;
    // Line breaks and a tab give nothing to convert, just like the empty file. Both inputs can be
    // opened, so the run ends with status 1, unlike an -i file that cannot be opened, which is a
    // parameter error with status 2.
    writeFileBytes(dir.file("chars.txt"), "\r\n\t\n");
    writeFileBytes(dir.file("empty.txt"), "");
    for (const char* text : {"chars.txt", "empty.txt"}) {
        for (const char* kind : {"-c", "-b"}) {
            writeFileBytes(dir.file("myFont.c"), "old\n");
            CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " " + kind +
                                         " -t " + shellQuote(kDejaVu) + " -i " + text);
            EXPECT_EQ(r.exitStatus, 1) << text << kind;
            EXPECT_NE(r.err.find("no characters to convert"), std::string::npos) << r.err;
            EXPECT_EQ(readFileBytes(dir.file("myFont.c")), "old\n");
            // Holds for -b as well: no .bin was there before, and the failed run must not leave an
            // empty one.
            EXPECT_FALSE(fileExists(dir.file("myFont.bin")));
        }
    }
}

TEST(CommandLine, OutputNameThatIsNoIdentifierStillNamesTheFiles) {
    TempDir dir;
    CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " -t " +
                                 shellQuote(kDejaVu) + " --ascii -o 16px-font");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("_16px_font"), std::string::npos) << r.err;
    std::string source = readFileBytes(dir.file("16px-font.c"));
    // The C object gets an underscore in front of the leading digit and another in place of the
    // hyphen, while the file keeps the name as given.
    EXPECT_NE(source.find("lv_font_t _16px_font = {"), std::string::npos);
}

TEST(CommandLine, AKeywordOrAGeneratedNameGetsAnUnderscore) {
    TempDir dir;
    // These names are well formed as identifiers but cannot be used, so the underscore goes at the
    // end, as in int_. The object name comes from the last part of the -o path, without the
    // directory.
    for (const std::string name : {"int", "glyph_dsc", "uint8_t"}) {
        CommandResult r = run("-t " + shellQuote(kDejaVu) + " --ascii -b -o " + shellQuote(dir.file(name)));
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err, "glyphsmith: note: the font object is named " + name + "_, since " + name +
                             " is not a C identifier\n");
        EXPECT_NE(readFileBytes(dir.file(name + ".c")).find("lv_font_t " + name + "_ = {"), std::string::npos);
    }
}

TEST(CommandLine, ControlBytesInTheNameAreShownEscaped) {
    TempDir dir;
    // In the object name the newline, the escape byte and the bracket each become an underscore,
    // which turns the name into a_b__1m. The message shows the newline as \n and the escape byte
    // as \e, so that they cannot act on the terminal, while the file on disk keeps the raw bytes.
    // The hex escape in the literal ends at the bracket, which is not a hex digit.
    CommandResult r = run("-t " + shellQuote(kDejaVu) + " --ascii -o " + shellQuote(dir.file("a\nb\x1b[1m")));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "glyphsmith: note: the font object is named a_b__1m, since a\\nb\\e[1m is not a C identifier\n");
    EXPECT_TRUE(fileExists(dir.file("a\nb\x1b[1m.c")));
}

// NAME.bin is the longest output name: from 251 bytes of NAME on, the pair does not fit a 255-byte name.
TEST(CommandLine, EveryNameThatFitsCanBeWritten) {
    TempDir dir;
    // With .bin, 251 + 4 = 255 bytes just fits, and with .c alone 253 + 2 = 255 does, which is why
    // the longest row switches to -c. At those lengths no byte is left over, so the tool cannot go
    // through a temporary file whose name is longer than the final one.
    for (size_t length : {242u, 243u, 248u, 251u, 253u}) {
        std::string name(length, 'n');
        const char* kind = length <= 251 ? "-b" : "-c";
        CommandResult r = run("-t " + shellQuote(kDejaVu) + " --ascii " + kind + " -o " + shellQuote(dir.file(name)));
        EXPECT_EQ(r.exitStatus, 0) << length << ": " << r.err;
        EXPECT_TRUE(fileExists(dir.file(name + ".c"))) << length;
        EXPECT_EQ(fileExists(dir.file(name + ".bin")), length <= 251) << length;
    }
    // The names consist of the letter n plus an extension, so tmp can match only a leftover. grep
    // exits with 1 when it counts zero, but just its printed count is compared.
    EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path) + " | grep -c tmp").out, "0\n") << "no temporaries left";
}

TEST(CommandLine, AReplacedOutputKeepsItsMode) {
    TempDir dir;
    for (mode_t mode : {0600, 0640, 0755}) {
        for (const char* name : {"myFont.c", "myFont.bin"}) {
            // The mode is set after writing, since the mode of a newly created file is subject to
            // the umask.
            writeFileBytes(dir.file(name), "old\n");
            ::chmod(dir.file(name).c_str(), mode);
        }
        CommandResult r = run("-t " + shellQuote(kDejaVu) + " --ascii -b -o " + shellQuote(dir.file("myFont")));
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        for (const char* name : {"myFont.c", "myFont.bin"}) {
            struct stat info {};
            ASSERT_EQ(::stat(dir.file(name).c_str(), &info), 0);
            // The mask drops the file type bits that st_mode also carries. The content check that
            // follows shows that the file really was rewritten, as an untouched file would keep
            // its mode too.
            EXPECT_EQ(info.st_mode & 07777, mode) << name;
            EXPECT_NE(readFileBytes(dir.file(name)), "old\n");
        }
    }
}

// A run that asks for kerning while HarfBuzz cannot be loaded warns once and
// writes what --kerning none writes; a run that asks for none does not warn.
TEST(CommandLine, KerningWithoutHarfBuzzIsOneWarning) {
    const std::string missing = "GLYPHSMITH_HARFBUZZ_LIBRARY=/nonexistent/libharfbuzz.so.0";
    // Returns the command result and hands back font.c through output, read before the temporary
    // directory goes out of scope. The output name is the same in every call, so two results can
    // be compared byte for byte.
    auto convert = [](const std::string& env, const std::string& options, std::string& output) {
        TempDir dir;
        CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && env LC_ALL=C " + env + " " + shellQuote(kTool) +
                                     " -t " + shellQuote(kDejaVu) + " --ascii --size 24 -c -o font " + options);
        output = readFileBytes(dir.file("font.c"));
        return r;
    };
    std::string kerned, unkerned, output;
    // These two runs give the reference outputs and need a HarfBuzz that the tool can load on the
    // test machine. An empty env leaves the library choice to the tool.
    ASSERT_EQ(convert("", "--metrics font", kerned).err, "");
    ASSERT_EQ(convert("", "--metrics font --kerning none", unkerned).err, "");
    // Guards the comparison further down: if kerning made no difference here, matching the
    // unkerned output would prove nothing.
    ASSERT_NE(kerned, unkerned) << "DejaVu Sans kerns with HarfBuzz loaded";

    CommandResult r = convert(missing, "--metrics font", output);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string warning = "glyphsmith: warning: kerning left out: HarfBuzz (/nonexistent/libharfbuzz.so.0) cannot be loaded: ";
    // Only the beginning is compared, because the text after the last colon gives the cause of the
    // failed load and is not fixed here. The newline count then makes sure that there is a single
    // warning.
    EXPECT_EQ(r.err.compare(0, warning.size(), warning), 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(output, unkerned);
    for (const char* options : {"--metrics font --kerning none", "--metrics box", ""}) {
        r = convert(missing, options, output);
        EXPECT_EQ(r.exitStatus, 0) << options;
        EXPECT_EQ(r.err, "") << options << ": a run that kerns nothing needs no HarfBuzz";
    }
}

// A HarfBuzz that is installed but cannot be used would quietly give a font
// without kerning: the run fails instead, naming why, and writes nothing.
struct UnusableHarfBuzzCase {
    const char* name;
    std::string library;  // what GLYPHSMITH_HARFBUZZ_LIBRARY names
    const char* reason;   // the end of the error line's first part
};

// GoogleTest finds this overload by argument type and prints the case name in messages instead of
// dumping the bytes of the struct.
void PrintTo(const UnusableHarfBuzzCase& c, std::ostream* out) { *out << c.name; }

class UnusableHarfBuzz : public testing::TestWithParam<UnusableHarfBuzzCase> {};

TEST_P(UnusableHarfBuzz, FailsTheKernedRunNamingWhy) {
    const UnusableHarfBuzzCase& c = GetParam();
    TempDir dir;
    writeFileBytes(dir.file("not-a-library.so"), "not a shared object\n");
    writeFileBytes(dir.file("font.c"), "old\n");
    // The path of the planted file is not known until the temporary directory exists, so the table
    // holds a marker word that is swapped for the real path here.
    std::string library = c.library == "NOT_A_LIBRARY" ? dir.file("not-a-library.so") : c.library;
    CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && env LC_ALL=C GLYPHSMITH_HARFBUZZ_LIBRARY=" +
                                 shellQuote(library) + " " + shellQuote(kTool) + " -t " + shellQuote(kDejaVu) +
                                 " --ascii --size 24 -c --metrics font -o font");
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const std::string start = "glyphsmith: error: HarfBuzz (" + library + ") " + c.reason;
    EXPECT_EQ(r.err.compare(0, start.size(), start), 0) << r.err;
    const std::string end = "; --kerning none converts without kerning, nothing written\n";
    // The length is checked first because the subtraction would wrap around if the message were
    // shorter than the expected ending.
    EXPECT_TRUE(r.err.size() > end.size() && r.err.compare(r.err.size() - end.size(), end.size(), end) == 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(readFileBytes(dir.file("font.c")), "old\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no particular order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"font.c", "not-a-library.so"})) << "no temporary left";
}

// The last argument names each instance after its case, so case names must be unique and made of
// characters that GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnusableHarfBuzz,
    testing::Values(UnusableHarfBuzzCase{"NotASharedObject", "NOT_A_LIBRARY", "cannot be loaded: "},
                    // A real shared object, the tests' own allocator, without HarfBuzz's functions.
                    UnusableHarfBuzzCase{"LacksItsFunctions", GS_FAILING_ALLOCATOR, "lacks a function the kerning needs"}),
    [](const testing::TestParamInfo<UnusableHarfBuzzCase>& info) { return info.param.name; });

}  // namespace

// NAME.h is the user's own unless --header is given, and --header replaces it
// only together with the rest of a run that wrote everything.
TEST(CommandLine, TheHeaderIsWrittenOnlyWithItsOptionAndACompleteRun) {
    TempDir dir;
    const std::string own = "/* the user's own declarations */\n";
    const std::string in = "cd " + shellQuote(dir.path) + " && ";
    for (const char* kind : {"-c", "-b"}) {
        SCOPED_TRACE(kind);
        // Planted again for each kind, since the last run of the previous pass replaced the header
        // with a generated one.
        writeFileBytes(dir.file("myFont.h"), own);
        CommandResult plain = runCommand(in + shellQuote(kTool) + " " + kind + " -t " + shellQuote(kDejaVu) + " --ascii");
        ASSERT_EQ(plain.exitStatus, 0) << plain.err;
        EXPECT_EQ(readFileBytes(dir.file("myFont.h")), own) << "without --header";
        // The .c from the run without --header is the reference for both later runs: the one cut
        // short must not touch it, and the complete one must write the same bytes.
        std::string c = readFileBytes(dir.file("myFont.c"));
        // 8 blocks of 512 bytes: the .c does not fit, so nothing of the run may land
        CommandResult cut = runCommand(in + "ulimit -f 8 && trap '' XFSZ && " + shellQuote(kTool) + " " + kind +
                                       " --header -t " + shellQuote(kDejaVu) + " --ascii");
        EXPECT_EQ(cut.exitStatus, 1);
        EXPECT_EQ(readFileBytes(dir.file("myFont.h")), own) << "after a failed run";
        EXPECT_EQ(readFileBytes(dir.file("myFont.c")), c);
        CommandResult full = runCommand(in + shellQuote(kTool) + " " + kind + " --header -t " + shellQuote(kDejaVu) +
                                        " --ascii");
        ASSERT_EQ(full.exitStatus, 0) << full.err;
        std::string header = readFileBytes(dir.file("myFont.h"));
        EXPECT_NE(header.find("LV_FONT_DECLARE(myFont)"), std::string::npos) << header;
        EXPECT_EQ(readFileBytes(dir.file("myFont.c")), c) << "--header leaves the .c as it was";
        EXPECT_EQ(header.find("_bin_matches"), std::string::npos) << "no --read-function, no check to declare";
        // Compares two truth values, so the size macro must be present with -b and absent with -c.
        EXPECT_EQ(header.find("myFont_BIN_SIZE") != std::string::npos, std::string(kind) == "-b") << header;
    }
    // The .bin comes from the second pass. The listing covers both passes, including the two runs
    // that were cut short.
    EXPECT_EQ(runCommand("ls -A " + shellQuote(dir.path)).out, "myFont.bin\nmyFont.c\nmyFont.h\n") << "no temporaries left";
}
