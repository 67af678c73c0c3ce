// The letter sources beside -i and the built-in sets (-r, --symbols), fallback
// fonts and --metrics, through the built binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "charset/standard_sets.h"

#include "test_support.h"

namespace {

// The tests run the tool in a temporary folder through convert and look for pieces of text in its
// streams and in the generated C file. Two tables drive the parameterized suites, one for letter
// lists that merge and one for command lines that are refused. The tests after them choose letters
// by which font has a glyph, so the notes and warnings reveal where each letter came from. The
// metrics tests convert the same letters with and without --metrics font and compare the numbers
// written.
const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kDroid = GS_DROID_FALLBACK;

// LC_ALL=C applies to the tool alone and keeps its messages independent of the user's locale. args
// is not quoted here, so callers quote paths and letters themselves.
CommandResult convert(const TempDir& dir, const std::string& args) {
    return runCommand("cd " + shellQuote(dir.path) + " && LC_ALL=C " + shellQuote(kTool) + " " + args);
}

// An empty piece is found in any text, so a table row with "" asks nothing of that stream.
bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct SourceCase {
    const char* name;
    // A std::string and not a char pointer, so that the text can hold a zero byte.
    std::string text;  // written to chars.txt and given with -i when not empty
    std::string args;
    int letters;       // the final count line
    const char* warning;  // a line standard error must hold, or ""
};

class LetterSources : public testing::TestWithParam<SourceCase> {};

TEST_P(LetterSources, MergeIntoOneSortedList) {
    const SourceCase& c = GetParam();
    TempDir dir;
    std::string args = "-t " + shellQuote(kDejaVu) + " " + c.args;
    if (!c.text.empty()) {
        writeFileBytes(dir.file("chars.txt"), c.text);
        args += " -i chars.txt";
    }
    CommandResult r = convert(dir, args);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    // The newline is part of the match, so a count of 5 does not pass for 50.
    EXPECT_TRUE(holds(r.out, "final letterNum:" + std::to_string(c.letters) + "\n")) << r.out;
    EXPECT_TRUE(holds(r.err, c.warning)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LetterSources,
    testing::Values(
        // A zero byte ends the user's text only; the chosen set is still added.
        SourceCase{"ZeroByteEndsOnlyTheText", std::string("\xE4\xB8\xAD\0\xE6\x96\x87", 7), "--ascii", 96, ""},
        SourceCase{"RangesAndSingleCodes", "", "-r 0x41-0x43,97 -r 0x30", 5, ""},
        SourceCase{"RangesOverlapTextAndSet", "ABC", "--ascii -r 0x41-0x5A", 95, ""},
        SourceCase{"ControlCodesOfARangeAreDropped", "", "-r 0-0x21", 2, ""},
        SourceCase{"CodesBeyondTheBmpAreLetters", "", "-r 0x41,0x1F600-0x1F60F", 17, ""},
        // 𝄞 in the text, 𠮟 on the command line, U+1F600 by code: letters like any other.
        SourceCase{"LettersAboveTheBmpFromEverySource", "A\xF0\x9D\x84\x9E", "--symbols '\xF0\xA0\xAE\x9F' -r 0x1F600", 4, ""},
        // Two-byte letters (°, é) and a three-byte one, repeats counted once.
        SourceCase{"SymbolsFromTheCommandLine", "", "--symbols '\xC2\xB0\x43 \xC3\xA9\xC3\xA9\xE2\x82\xAC'", 5, ""},
        SourceCase{"SymbolsAndText", "AB", "--symbols BC --symbols D", 4, "" },
        // ，。 are in the set already, A is not; the sets' shared letters count once.
        SourceCase{"SetsMergeWithTheOtherSources", "", "--set cjk-punct --symbols '\xEF\xBC\x8C\xE3\x80\x82\x41'", 66, ""},
        SourceCase{"SetsOverlapEachOther", "", "--set gb2312-symbols --set gb2312 --zHanCom --size 12 --bpp 1", 7445, ""},
        // A set alone is a letter source (one DejaVu Sans has some of: a font with none of them fails the run).
        SourceCase{"ASetAlone", "", "--set cjk-punct", 65, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// line is the end of the expected message, newline included, so the item named must be the whole
// rest of the line.
struct BadListCase {
    const char* name;
    const char* args;
    const char* line;
};

class BadLetterOptions : public testing::TestWithParam<BadListCase> {};

TEST_P(BadLetterOptions, AreCommandLineErrorsNamingTheItem) {
    TempDir dir;
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " " + GetParam().args);
    EXPECT_EQ(r.exitStatus, 2) << r.out << r.err;
    EXPECT_TRUE(holds(r.out, GetParam().line)) << r.out;
    // myFont is the base name used when no -o is given, so this shows that nothing was generated.
    EXPECT_FALSE(fileExists(dir.file("myFont.c")));
}

// In the descending row 0x41 is valid and only 9-3 is named, so the message points to the item and
// not to the whole list. An empty item has no text to show and is put in words. Rows about a
// missing argument place the option last, so that no following word can be taken as its value.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLetterOptions,
    testing::Values(BadListCase{"OpenRange", "-r 0x20-", "comma separated: 0x20-\n"},
                    BadListCase{"Descending", "-r 0x41,9-3", "comma separated: 9-3\n"},
                    BadListCase{"NotHex", "-r 0xZZ", "comma separated: 0xZZ\n"},
                    BadListCase{"EmptyItem", "-r 0x41,,0x42", "comma separated: (an empty item)\n"},
                    BadListCase{"MissingList", "--ascii -r", "param error: \"-r\" Can not find a code point list\n"},
                    BadListCase{"MissingSymbols", "--symbols", "param error: \"--symbols\" Can not find a text\n"},
                    BadListCase{"MissingFallback", "--ascii --fallback",
                                "param error: \"--fallback\" Can not find a fallback font file\n"},
                    BadListCase{"BadMetrics", "--ascii --metrics wide",
                                "param error: \"--metrics\" Letter spacing no support, legal: box, font\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardSetList, NamesEverySetWithItsCountAndEndsTheRun) {
    TempDir dir;
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " --ascii --sets");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_FALSE(fileExists(dir.file("myFont.c"))) << "--sets ends the scan, as -h does";
    EXPECT_EQ(r.err, "");
    for (const char* line : {"gb2312-symbols     682 letters: ", "tgh-8105          8105 letters (196 above U+FFFF): ",
                             "big5             13053 letters: ", "joyo              2136 letters (1 above U+FFFF): "})
        EXPECT_TRUE(holds(r.out, std::string("\n") + line) || r.out.rfind(line, 0) == 0) << line << "\n" << r.out;
    EXPECT_TRUE(holds(r.out, "; from Unihan kTGH\n")) << r.out;
    size_t lines = static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    EXPECT_EQ(lines, glyphsmith::standardSets().count) << "one line per set";
}

TEST(FallbackFonts, LettersTheMainFontLacksComeFromTheFirstFallbackThatHasThem) {
    TempDir dir;
    writeFileBytes(dir.file("chars.txt"), "A\xE4\xB8\xAD\xE6\x96\x87\xEA\xB0\x80");  // A 中 文 가
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kDroid) +
                                       " -i chars.txt -b --level 1");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    // DejaVu Sans draws the A itself; the other three letters are counted together in one note.
    EXPECT_TRUE(holds(r.err, "glyphsmith: note: 3 letters taken from the fallback font " + kDroid + "\n")) << r.err;
    std::string c = readFileBytes(dir.file("myFont.c"));
    EXPECT_TRUE(holds(c, "//fallback font: DroidSansFallbackFull.ttf\n"));
    EXPECT_FALSE(holds(r.err, "no glyph for")) << "가 is in Droid Sans Fallback, so no font lacks a letter";
}

TEST(FallbackFonts, OnlyLettersNoFontHasAreWarnedAbout) {
    TempDir dir;
    // Each of the three letters takes a different way: 中 is in the main font, A comes from the
    // fallback, and U+E000, a private use code, is in neither. The fonts' roles are swapped
    // compared with the test above.
    CommandResult r = convert(dir, "-t " + shellQuote(kDroid) + " --fallback " + shellQuote(kDejaVu) +
                                       " --symbols 'A\xE4\xB8\xAD' -r 0xE000");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(holds(r.err, "note: 1 letter taken from the fallback font " + kDejaVu + "\n")) << r.err;
    EXPECT_TRUE(holds(r.err, "warning: no font has a glyph for 1 letter (U+E000); they show the main font's missing-glyph shape\n")) << r.err;
}

// With one font the warning points to --fallback, except for control codes, which no font has.
TEST(FallbackFonts, OneFontLackingLettersSuggestsAFallback) {
    struct Case {
        const char* args;
        std::string warning;
    } cases[] = {
        {"--symbols 'A\xE4\xB8\xAD'",
         "glyphsmith: warning: the font has no glyph for 1 letter (U+4E2D); they show its missing-glyph shape; "
         "--fallback FONT takes them from a font that has them\n"},
        {"--ascii -r 0x7F-0x80",
         "glyphsmith: warning: the font has no glyph for 2 letters (U+007F, U+0080); they show its missing-glyph shape\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " " + c.args);
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
        // Comparing all of standard error also shows that no other note is printed. U+007F and
        // U+0080 stay in the list, unlike the codes below 0x20 that a range drops, and so reach
        // the warning.
        EXPECT_EQ(r.err, c.warning) << c.args;
    }
}

TEST(FallbackFonts, AFallbackThatDoesNotOpenFailsTheRunNamingIt) {
    TempDir dir;
    // old.c is the very file that -o old would replace, so its bytes show whether the failed run
    // touched it.
    writeFileBytes(dir.file("old.c"), "old");
    writeFileBytes(dir.file("broken.ttf"), "not a font");
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " --fallback broken.ttf --ascii -o old");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(holds(r.out, "can not open font file:broken.ttf\n")) << r.out;
    EXPECT_TRUE(holds(r.err, "broken.ttf")) << r.err;
    EXPECT_EQ(readFileBytes(dir.file("old.c")), "old");
}

TEST(FallbackFonts, AFallbackThatCannotBeDrawnAtTheSizeIsNamed) {
    TempDir dir;
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(GS_BITMAP_FONT) +
                                       " --ascii --size 24");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(holds(r.err, std::string("error: the fallback font ") + GS_BITMAP_FONT + ": the font has no outlines"))
        << r.err;
}

TEST(FallbackFonts, AFallbackThatIsAnOutputIsRefused) {
    TempDir dir;
    // A copy of a real font, so the run cannot fail merely because the fallback does not open; the
    // cause is that -o out would write over it.
    writeFileBytes(dir.file("out.c"), readFileBytes(kDroid));
    CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " --fallback out.c --ascii -o out");
    EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;
    EXPECT_EQ(readFileBytes(dir.file("out.c")), readFileBytes(kDroid));
}

// With --metrics font the space keeps FreeType's empty box and the font's own
// advance; the default gives it a box a quarter of the size wide.
TEST(FontMetrics, TheSpaceAdvancesByTheFontsOwnAdvance) {
    TempDir dir;
    CommandResult box = convert(dir, "-t " + shellQuote(kDejaVu) + " --symbols ' ' --size 24 -o box");
    CommandResult font = convert(dir, "-t " + shellQuote(kDejaVu) + " --symbols ' ' --size 24 --metrics font -o font");
    ASSERT_EQ(box.exitStatus, 0) << box.err;
    ASSERT_EQ(font.exitStatus, 0) << font.err;
    // A quarter of 24 is 6, which serves as both advance and box width; the height of 0 means
    // there are no rows to draw.
    EXPECT_TRUE(holds(readFileBytes(dir.file("box.c")), ".adv_w = 6, .box_h = 0, .box_w = 6,"));
    // DejaVu Sans advances the space by 651/2048 em: 7.6 px, hinted to 8.
    EXPECT_TRUE(holds(readFileBytes(dir.file("font.c")), ".adv_w = 8, .box_h = 0, .box_w = 0,"));
}

TEST(FontMetrics, TheLineBoxStartsFromTheFontsAscenderAndDescender) {
    TempDir dir;
    // "-" alone sits well inside the line: the box rule gives it a small line box.
    CommandResult box = convert(dir, "-t " + shellQuote(kDejaVu) + " --symbols - --size 24 -o box");
    CommandResult font = convert(dir, "-t " + shellQuote(kDejaVu) + " --symbols - --size 24 --metrics font -o font");
    ASSERT_EQ(font.exitStatus, 0) << font.err;
    // The hyphen has nothing below the baseline, so the box rule leaves base_line at 0.
    EXPECT_TRUE(holds(readFileBytes(dir.file("box.c")), "    .base_line = 0,\n"));
    // DejaVu Sans at 24 px: ascender 22.3 px and descender 5.7 px, which FreeType's hinted size rounds outward to 23 and 6.
    EXPECT_TRUE(holds(readFileBytes(dir.file("font.c")), "    .line_height = 29,\n    .base_line = 6,\n"));
}

// A bitmap font converts at its strike size and, with --metrics font, keeps
// the spacing its designer drew: full-width punctuation stays full width.
TEST(FontMetrics, ABitmapFontKeepsItsOwnSpacing) {
    TempDir dir;
    const std::string pcf = GS_BITMAP_FONT;
    CommandResult box = convert(dir, "-t " + shellQuote(pcf) + " --symbols '\xE4\xB8\xAD\xEF\xBC\x8C' --size 16 -o box");
    CommandResult font =
        convert(dir, "-t " + shellQuote(pcf) + " --symbols '\xE4\xB8\xAD\xEF\xBC\x8C' --size 16 --metrics font -o font");
    ASSERT_EQ(box.exitStatus, 0) << box.err;
    ASSERT_EQ(font.exitStatus, 0) << font.err;
    // The letter in the trailing comment ties the entry to the full-width comma. The default
    // advance of 5 is the offset 3 plus the box width 2; with --metrics font only the advance
    // changes, to the full 16.
    EXPECT_TRUE(holds(readFileBytes(dir.file("box.c")), ".adv_w = 5, .box_h = 4, .box_w = 2, .ofs_x = 3, .ofs_y = 0},/*(\xEF\xBC\x8C)*/"));
    EXPECT_TRUE(holds(readFileBytes(dir.file("font.c")), ".adv_w = 16, .box_h = 4, .box_w = 2, .ofs_x = 3, .ofs_y = 0},/*(\xEF\xBC\x8C)*/"));
    EXPECT_TRUE(holds(readFileBytes(dir.file("font.c")), ".adv_w = 16, .box_h = 16, .box_w = 16,"));
    // A bitmap font is not scaled, so a size without a strike fails and the message lists the
    // sizes there are.
    CommandResult otherSize = convert(dir, "-t " + shellQuote(pcf) + " --symbols A --size 24");
    EXPECT_EQ(otherSize.exitStatus, 1);
    EXPECT_TRUE(holds(otherSize.err, "its strikes are 16")) << otherSize.err;
}

}  // namespace

// --strings through the binary: the note, the missing letter's place, the
// failures that name a path, the missing argument.
TEST(StringSourcesRun, NoteWarningAndFailures) {
    TempDir dir;
    writeFileBytes(dir.file("ui.c"), "// \"x\"\nlabel(\"OK\");\nlabel(\"\xE4\xB8\xAD\");\n");
    writeFileBytes(dir.file("bad.po"), "msgid \"a\"\nmsgstr \"\xD6\xD0\"\n");
    const std::string font = "-t " + shellQuote(kDejaVu);

    CommandResult r = convert(dir, font + " --strings ui.c");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(holds(r.out, "final letterNum:3\n")) << r.out;
    EXPECT_TRUE(holds(r.err, "glyphsmith: note: --strings: 3 letters (3 different) from 1 file\n")) << r.err;
    EXPECT_TRUE(holds(r.err, "(U+4E2D); they show its missing-glyph shape; --fallback FONT takes them from a font that has "
                             "them; U+4E2D is first found in ui.c line 3\n"))
        << r.err;

    struct Failure {
        std::string args;
        int status;
        std::string outLine;  // a line standard output must hold, or ""
        std::string err;      // the whole of standard error
    };
    const Failure failures[] = {
        {"--strings none", 1, "", "glyphsmith: error: the --strings source none does not exist\n"},
        {"--strings ui.c --strings bad.po", 1, "",
         "glyphsmith: error: the --strings source bad.po is not valid UTF-8 at line 2; save it as UTF-8 and run again\n"},
        {"--strings", 2, "param error: \"--strings\" Can not find a source file or folder\n",
         "glyphsmith: error: --strings has no value after it: write --strings PATH\n"},
    };
    for (const Failure& f : failures) {
        CommandResult run = convert(dir, font + " " + f.args);
        EXPECT_EQ(run.exitStatus, f.status) << f.args << run.out << run.err;
        EXPECT_TRUE(holds(run.out, f.outLine)) << f.args << run.out;
        EXPECT_EQ(run.err, f.err) << f.args;
    }
}

// The README's example, run twice as a build does: the second run finds the
// font the first wrote in ui/fonts/ and passes over it.
TEST(StringSourcesRun, TheReadmeExampleRunsTwiceAlike) {
    TempDir dir;
    ASSERT_EQ(runCommand("mkdir -p " + shellQuote(dir.file("ui/fonts")) + " " + shellQuote(dir.file("po"))).exitStatus, 0);
    writeFileBytes(dir.file("ui/screen_settings.c"),
                   "/* \xE8\xAE\xBE\xE7\xBD\xAE\xE7\x95\x8C\xE9\x9D\xA2 (the letters of comments do not count) */\n"
                   "#include \"lvgl.h\"\n"
                   "#define TITLE \"\xE8\xAE\xBE\xE7\xBD\xAE\"\n"
                   "void screen_settings(lv_obj_t * parent)\n{\n"
                   "    lv_label_set_text(lv_label_create(parent), TITLE);\n"
                   "    lv_label_set_text_fmt(lv_label_create(parent), \"\xE6\xB8\xA9\xE5\xBA\xA6 %d\\xE2\\x84\\x83\", 23);\n"
                   "    lv_label_set_text(lv_label_create(parent), u8\"\xE4\xBA\xAE\xE5\xBA\xA6\");\n}\n");
    writeFileBytes(dir.file("po/zh_CN.po"), "# Translator's comment: not text\nmsgid \"Brightness\"\nmsgstr \"\xE4\xBA\xAE\xE5\xBA\xA6\"\n\n"
                                            "msgctxt \"menu\"\nmsgid \"Back\"\nmsgstr \"\xE8\xBF\x94\xE5\x9B\x9E\"\n");
    const std::string args = "-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kDroid) +
                             " --strings ui/ --strings po/zh_CN.po --size 16 --metrics font -o ui/fonts/ui_16";
    const std::string conversions = "; 1 printf conversion (%d, %x, %f, ...) adds the 11 letters they can print";

    CommandResult first = convert(dir, args);
    ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
    EXPECT_TRUE(holds(first.err, "glyphsmith: note: --strings: 28 letters (23 different) from 2 files" + conversions + "\n"))
        << first.err;
    std::string font = readFileBytes(dir.file("ui/fonts/ui_16.c"));
    for (const char* digit : {"/*(0)*/", "/*(9)*/", "/*(-)*/", "/*(%)*/"})
        EXPECT_TRUE(holds(font, digit)) << digit << ": %d prints it";

    CommandResult second = convert(dir, args);
    ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;
    EXPECT_TRUE(holds(second.err, "glyphsmith: note: --strings: 28 letters (23 different) from 2 files; passed over 1 file "
                                  "glyphsmith wrote" + conversions + "\n"))
        << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_TRUE(readFileBytes(dir.file("ui/fonts/ui_16.c")) == font) << "the second run writes the same font";
}

// UTF-16 saved without its byte-order mark fails in one line saying so, not
// as a one-letter font or a text "not valid UTF-8 at byte 0".
TEST(CharacterTextRun, Utf16WithoutItsMarkIsNamed) {
    TempDir dir;
    writeFileBytes(dir.file("ascii.txt"), std::string("O\0K\0\r\0\n\0", 8));
    writeFileBytes(dir.file("han.txt"), std::string("\x2D\x4E\x87\x65\x2D\x4E\x87\x65\n\0", 10));  // 中文中文\n
    for (const auto& [file, order] : {std::pair{"ascii.txt", "little-endian"}, std::pair{"han.txt", "little-endian"}}) {
        CommandResult r = convert(dir, "-t " + shellQuote(kDejaVu) + " -i " + file);
        EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;
        EXPECT_EQ(r.err, std::string("glyphsmith: error: the character text ") + file + " looks like UTF-16 (" + order +
                             ") without its byte-order mark; save it as UTF-8, or as UTF-16 with the mark (Notepad's "
                             "\"Unicode\"), and run again\n");
        EXPECT_FALSE(fileExists(dir.file("myFont.c")));
    }
}

// A --strings folder with an entry the run cannot reach fails the run with
// one line naming the entry, instead of leaving its letters out. The
// permission rows run glyphsmith as the user nobody (root reads everything).
struct UnreachableEntryCase {
    const char* name;
    const char* setUp;  // shell commands run in the folder, as root, after ui/a.c and ui/sub/b.c are written
    bool asNobody;
    std::string error;  // the one line of standard error
};

// "ui/d/d/.../d", `depth` folders below ui.
std::string nestedPath(int depth) {
    std::string path = "ui";
    for (int i = 0; i < depth; ++i) path += "/d";
    return path;
}

void PrintTo(const UnreachableEntryCase& c, std::ostream* out) { *out << c.name; }

class UnreachableEntry : public testing::TestWithParam<UnreachableEntryCase> {};

TEST_P(UnreachableEntry, FailsTheRunNamingIt) {
    const UnreachableEntryCase& c = GetParam();
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (c.asNobody && runCommand(nobody + "true").exitStatus != 0)
        GTEST_SKIP() << "cannot run a program as the user nobody here (setpriv needs root)";
    TempDir dir;
    ASSERT_EQ(runCommand("cd " + shellQuote(dir.path) + " && chmod 777 . && mkdir -p ui/sub && echo '\"A\"' >ui/a.c && "
                         "echo '\"B\"' >ui/sub/b.c && " + c.setUp).exitStatus, 0);
    CommandResult r = runCommand("cd " + shellQuote(dir.path) + " && LC_ALL=C " + (c.asNobody ? nobody : "") +
                                 shellQuote(kTool) + " -t " + shellQuote(kDejaVu) + " --strings ui -o font");
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, std::string("glyphsmith: error: ") + c.error + "\n");
    EXPECT_FALSE(fileExists(dir.file("font.c")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UnreachableEntry,
    testing::Values(
        // Its names can be read but not looked up: each entry's status is refused.
        UnreachableEntryCase{"FolderListedButNotSearchable", "chmod 744 ui/sub", true,
                             "cannot read the --strings source ui/sub/b.c: Permission denied"},
        UnreachableEntryCase{"FolderNotListable", "chmod 711 ui/sub", true,
                             "cannot read the --strings source ui/sub: Permission denied"},
        UnreachableEntryCase{"FileNotReadable", "chmod 600 ui/a.c", true,
                             "cannot read the --strings source ui/a.c: Permission denied"},
        UnreachableEntryCase{"TreeTooDeep", "cd ui && for i in $(seq 257); do mkdir d && cd d || exit 1; done", false,
                             "the --strings folder " + nestedPath(257) + " lies 257 folders deep; glyphsmith walks at most 256"}),
    [](const testing::TestParamInfo<UnreachableEntryCase>& info) { return info.param.name; });

// A tree whose paths are longer than the system's path limit is walked
// whole: each folder is opened relative to the one holding it.
TEST(StringSourcesRun, TreeDeeperThanThePathLimitIsWalkedWhole) {
    TempDir dir;
    ASSERT_EQ(runCommand("cd " + shellQuote(dir.path) + " && mkdir ui && echo '\"A\"' >ui/a.c").exitStatus, 0);
    // 24 folders of 200-byte names, made one inside the other (no shell can cd that deep).
    const std::string name(200, 'n');
    int folder = ::open(dir.file("ui").c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < 24 && folder >= 0; ++level) {
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = inner;
    }
    ASSERT_GE(folder, 0);
    int deep = ::openat(folder, "deep.c", O_WRONLY | O_CREAT, 0644);
    ::close(folder);
    ASSERT_GE(deep, 0);
    const std::string literal = "\"\xE4\xB8\xAD\"\n";
    ASSERT_EQ(::write(deep, literal.data(), literal.size()), static_cast<ssize_t>(literal.size()));
    ::close(deep);
    CommandResult r = convert(dir, "-t " + shellQuote(kDroid) + " --ascii --strings ui -o font");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "glyphsmith: note: --strings: 2 letters (2 different) from 2 files\n")) << r.err;
    EXPECT_TRUE(holds(r.out, "final letterNum:96\n")) << r.out << "ASCII and the deep file's 中";
}
