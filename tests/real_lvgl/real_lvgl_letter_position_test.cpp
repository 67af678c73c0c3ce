// Where real LVGL 8 and 9 put each letter of a label drawn with a generated
// font (tests/real_lvgl/letter_positions.c): every letter's pen and first ink
// fall where FreeType's own pen puts them under the font's spacing rule,
// --metrics box (advance max(0, ofs_x + width)) or --metrics font (the font's
// own rounded hinted advances, unkerned: real_lvgl_kerning_test.cpp measures
// the kerning), from the main font or a fallback. The
// pictures, with a tick under each place FreeType expects a letter's first
// ink, stay in <build>/real-lvgl-pictures/Positions_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "grey_picture.h"
#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";

const std::string kLatinLine = "Hamburgefonstiv, 0123!";
const std::string kHanLine = "汉字字体，测试。你好！";
const std::string kMixedLine = "Ag 汉字，测试。fin!";

struct PositionCase {
    std::string name;
    std::string font;
    std::vector<std::string> fallbacks;
    bool ascii;  // --ascii, otherwise -i with the line itself
    std::string line;
    int size;
    int bpp;
    std::string form;  // -c, -b --level 0, -b --level 1
    std::string metrics;  // box or font
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

std::string versionName(const std::string& version) { return "Lvgl" + versionInName(version); }

// Converts the case in `dir` into font.c (and font.bin), the stub of -b prepared; empty source on failure.
GeneratedFont convert(const PositionCase& c, const TempDir& dir, std::string& log) {
    std::string options = c.ascii ? "--ascii" : "-i " + shellQuote(dir.file("line.txt"));
    for (const std::string& fallback : c.fallbacks) options += " --fallback " + shellQuote(fallback);
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(c.font) + " " + options + " --size " +
                                   std::to_string(c.size) + " --bpp " + std::to_string(c.bpp) + " --metrics " +
                                   c.metrics + " --kerning none " + c.form + " -o " + shellQuote(dir.file("font")));
    log = run.out + run.err;
    if (run.exitStatus != 0) return {};
    GeneratedFont font{dir.file("font.c"), "", "font"};
    if (c.form == "-c") return font;
    font.bin = dir.file("font.bin");
    CommandResult prepared = runCommand("sh " + shellQuote(kStandIns + "/prepare_bin_stub.sh") + " " +
                                        shellQuote(font.source) + " " + shellQuote(dir.file("font_prepared.c")));
    log += prepared.err;
    if (prepared.exitStatus != 0) return {};
    font.source = dir.file("font_prepared.c");
    return font;
}

// Builds letter_positions.c with `font` against LVGL `version` in `dir` and
// runs it on the case's line; the picture becomes Positions_NAME.png.
CommandResult placeLetters(const PositionCase& c, const std::string& version, const GeneratedFont& font,
                           const TempDir& dir, const std::string& name) {
    std::string program = dir.file("letter_positions_" + name);
    CommandResult built = buildWithLvgl(version, program,
                                        {kRealLvgl + "/letter_positions.c", kRealLvgl + "/memory_display.c",
                                         kRealLvgl + "/harness_input.c", kStandIns + "/glyph_reference.c",
                                         kStandIns + "/bin_source.c", font.source},
                                        "-DFONT_OBJECT=" + font.object);
    if (built.exitStatus != 0) return built;
    std::filesystem::create_directories(realLvglPictureDir());
    std::string picture = realLvglPictureDir() + "/Positions_" + name;
    std::string command = shellQuote(program);
    if (!font.bin.empty()) command += " -b " + shellQuote(font.bin);
    for (const std::string& fallback : c.fallbacks) command += " --fallback=" + shellQuote(fallback);
    command += " --adv=" + c.metrics + " " + shellQuote(c.font) + " " + std::to_string(c.size) + " " +
               std::to_string(c.bpp) + " " + shellQuote(dir.file("line.txt")) + " " + shellQuote(picture + ".pgm");
    CommandResult placed = runCommand(command);
    if (fileExists(picture + ".pgm")) writePng(picture + ".png", readPgm(picture + ".pgm"), 3);
    placed.err += "picture " + picture + ".png\n";
    return placed;
}

class RealLvglLetterPositions : public testing::TestWithParam<std::tuple<PositionCase, std::string>> {};

TEST_P(RealLvglLetterPositions, EveryLetterWhereFreeTypesPenPutsIt) {
    const auto& [c, version] = GetParam();
    if (!isLvglBuilt(version)) GTEST_SKIP() << lvglMissingMessage(version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.line);
    std::string log;
    GeneratedFont font = convert(c, dir, log);
    ASSERT_FALSE(font.source.empty()) << "glyphsmith failed:\n" << log;
    CommandResult placed = placeLetters(c, version, font, dir, c.name + "_" + versionName(version));
    EXPECT_EQ(placed.exitStatus, 0) << placed.out << placed.err;
    EXPECT_NE(placed.out.find(" letters, 0 misplaced\n"), std::string::npos) << placed.out;
}

std::vector<PositionCase> positionCases() {
    const std::string dejaVu = GS_DEJAVU_SANS, droid = GS_DROID_FALLBACK;
    std::vector<PositionCase> cases;
    for (const std::string metrics : {"box", "font"}) {
        std::string suffix = metrics == "font" ? "_FontMetrics" : "_BoxMetrics";
        cases.push_back({"DejaVuLatin24_4bpp" + suffix, dejaVu, {}, true, kLatinLine, 24, 4, "-c", metrics});
        cases.push_back({"DejaVuLatin23_1bpp" + suffix, dejaVu, {}, true, kLatinLine, 23, 1, "-c", metrics});
        cases.push_back({"DroidHan24_4bpp" + suffix, droid, {}, false, kHanLine, 24, 4, "-c", metrics});
        cases.push_back({"DejaVuDroidMixed16_8bpp" + suffix, dejaVu, {droid}, false, kMixedLine, 16, 8,
                         "-b --level 0", metrics});
        cases.push_back({"DejaVuDroidMixed24_4bpp" + suffix, dejaVu, {droid}, false, kMixedLine, 24, 4,
                         "-b --level 1", metrics});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglLetterPositions,
                         testing::Combine(testing::ValuesIn(positionCases()), testing::ValuesIn(kLvglVersions)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + versionName(std::get<1>(info.param));
                         });

// The figures of letter K's line "letter K U+XXXX pen P expected E ink I expected J".
std::vector<int> letterFigures(const std::string& out, int k) {
    std::smatch m;
    std::regex line("letter " + std::to_string(k) +
                    " U\\+[0-9A-F]{4} pen (-?[0-9]+) expected (-?[0-9]+) ink (-?[0-9]+) expected (-?[0-9]+)\n");
    if (!std::regex_search(out, m, line)) return {};
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// Writes `source` to `path` with the number of the first match of `pattern`
// (prefix, number, rest) one larger; false when nothing matches.
bool writeWithOneMore(const std::string& source, const std::string& pattern, const std::string& prefix,
                      const std::string& path) {
    std::string text = readFileBytes(source);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return false;
    writeFileBytes(path, m.prefix().str() + prefix + std::to_string(std::stoi(m[1]) + 1) + m[2].str() +
                             m.suffix().str());
    return true;
}

// The measurement must see a letter drawn away from its pen (a bearing one
// pixel off moves only that letter's ink) and a wrong advance (every later
// pen moves): two fonts rewritten from a correct one.
TEST(RealLvglLetterPositionsHarness, SeesABearingAndAnAdvanceOffByOnePixel) {
    std::vector<std::string> versions = builtLvglVersions();
    if (versions.empty()) GTEST_SKIP() << lvglMissingMessage(kLvglVersions.front());
    PositionCase c;
    for (const PositionCase& each : positionCases())
        if (each.name == "DejaVuLatin24_4bpp_FontMetrics") c = each;
    ASSERT_EQ(c.line, kLatinLine);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.line);
    std::string log;
    GeneratedFont good = convert(c, dir, log);
    ASSERT_FALSE(good.source.empty()) << log;
    // letter 0 of the line is 'H', letter 1 'a'
    GeneratedFont bearing = good, advance = good;
    bearing.source = dir.file("bearing.c");
    advance.source = dir.file("advance.c");
    ASSERT_TRUE(writeWithOneMore(good.source, R"(\.ofs_x = (-?[0-9]+)(, \.ofs_y = -?[0-9]+\},/\*\(a\)\*/))",
                                 ".ofs_x = ", bearing.source));
    ASSERT_TRUE(
        writeWithOneMore(good.source, R"(\.adv_w = ([0-9]+)(, [^}]*\},/\*\(H\)\*/))", ".adv_w = ", advance.source));
    for (const std::string& version : versions) {
        CommandResult a = placeLetters(c, version, bearing, dir, "Harness_Bearing_" + versionName(version));
        EXPECT_EQ(a.exitStatus, 1) << a.out << a.err;
        EXPECT_NE(a.out.find("placed 22 letters, 1 misplaced\n"), std::string::npos) << a.out;
        std::vector<int> letterA = letterFigures(a.out, 1);
        ASSERT_EQ(letterA.size(), 4u) << a.out;
        EXPECT_EQ(letterA[0], letterA[1]) << "the pen stays";
        EXPECT_EQ(letterA[2], letterA[3] + 1) << "the ink moves one pixel right";

        CommandResult h = placeLetters(c, version, advance, dir, "Harness_Advance_" + versionName(version));
        EXPECT_EQ(h.exitStatus, 1) << h.out << h.err;
        EXPECT_NE(h.out.find("placed 22 letters, 21 misplaced\n"), std::string::npos) << h.out;
        std::vector<int> last = letterFigures(h.out, 21);
        ASSERT_EQ(last.size(), 4u) << h.out;
        EXPECT_EQ(last[0], last[1] + 1) << h.out;
        EXPECT_EQ(last[2], last[3] + 1) << h.out;
    }
}

}  // namespace
