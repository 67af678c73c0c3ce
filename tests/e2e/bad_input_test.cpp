#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kOld = "old output\n";

// One row: what the run is given, what it must answer.
struct BadInputCase {
    const char* name;
    // Prepares files in `dir` and returns the arguments after the tool's name.
    std::function<std::string(const TempDir& dir)> prepare;
    int exitStatus;
    const char* line;  // must appear in standard output or standard error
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
    {"BitmapOnlyFontWithoutThatSize", [](const TempDir&) { return std::string("-t /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf --ascii --size 24"); },
     1, "no outlines and no bitmap strike of 24 pixels; its strikes are 109"},
    {"CArrayOutgrowsItsIndex", [](const TempDir&) { return "-t " + inShell(GS_DROID_FALLBACK) + " --zHanCom --size 24 --bpp 4"; },
     1, "beyond the 20-bit limit of 1,048,575; use -b"},
    {"GlyphWithoutPixelMemory", [](const TempDir& d) { return "-t " + inShell(fuzzFont(d, "bdf-glyph-without-bitmap-4bpp")) + " --ascii --size 16 --bpp 4"; },
     0, "final letterNum:95"},
    {"HugeDamagedGlyph", [](const TempDir& d) { return withText(d, "DE", fuzzFont(d, "huge-glyph-timeout")) + " --size 20 --bpp 8"; },
     0, "1 letter could not be rendered (the first is U+0045)"},
    {"InvalidUtf8AtTheStart", [](const TempDir& d) { return withText(d, "\xFF" "abc"); },
     1, "not valid UTF-8 at byte 0"},
    {"InvalidUtf8InTheMiddle", [](const TempDir& d) { return withText(d, "ab\xC3(cd"); },
     1, "not valid UTF-8 at byte 2"},
    {"InvalidUtf8AtTheEnd", [](const TempDir& d) { return withText(d, "abc\xE4\xB8"); },
     1, "not valid UTF-8 at byte 3"},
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
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, AnswersWithOneLineAndKeepsEarlierOutputs) {
    const BadInputCase& c = GetParam();
    TempDir dir;
    runCommand("mkdir " + inShell(dir.file("out")));
    writeFileBytes(dir.file("out/myFont.c"), kOld);
    writeFileBytes(dir.file("out/myFont.bin"), kOld);
    std::string args = c.prepare(dir);
    if (args.find(" -o ") == std::string::npos) args += " -o " + inShell(dir.file("out/myFont"));
    // A small file-size limit stands for a full disk; SIGXFSZ is ignored so writes fail instead.
    std::string limit = std::string(c.name) == "DiskFull" ? "ulimit -f 4 && trap '' XFSZ && " : "";
    CommandResult r = runCommand(limit + shellQuote(kTool) + " " + args);

    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
    EXPECT_NE((r.out + r.err).find(c.line), std::string::npos) << "stdout:\n" << r.out << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    if (c.exitStatus != 0) {
        EXPECT_EQ(readFileBytes(dir.file("out/myFont.c")), kOld);
        EXPECT_EQ(readFileBytes(dir.file("out/myFont.bin")), kOld);
    } else {
        EXPECT_NE(readFileBytes(dir.file("out/myFont.c")), kOld);
        EXPECT_EQ(readFileBytes(dir.file("out/myFont.bin")), kOld) << "-c leaves a .bin alone";
    }
    EXPECT_EQ(runCommand("ls -A " + inShell(dir.file("out"))).out, "myFont.bin\nmyFont.c\n") << "no temporaries left";
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
