// Kerning through real LVGL 8 and 9 in every form
// (tests/real_lvgl/kerning_advances.c): the advance LVGL gets for a letter
// with the next one differs from the advance without it by HarfBuzz's
// kerning of the pair, and a label puts each letter where HarfBuzz's shaping
// of the whole line does, both within a pixel. A font without kerning gets
// no table. The binary font (--binfont) is checked the same way, loaded by
// LVGL's own loader (tests/real_lvgl/loaded_binfont.c).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";
const std::string kKernedLine = "AVATAR Wolf, To Ty. WAVE";

struct KerningCase {
    std::string name;
    std::string form;
    std::string version;
};

void PrintTo(const KerningCase& c, std::ostream* out) { *out << c.name; }

// The line's letters from DejaVu Sans at 24 px with --metrics font in `form`;
// the stub of -b prepared. Empty source on failure.
GeneratedFont convert(const std::string& font, const std::string& form, const TempDir& dir, std::string& log) {
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(font) + " -i " +
                                   shellQuote(dir.file("line.txt")) + " --size 24 --metrics font " + form + " -o " +
                                   shellQuote(dir.file("font")));
    log = run.out + run.err;
    if (run.exitStatus != 0) return {};
    GeneratedFont generated{dir.file("font.c"), "", "font"};
    if (form == "-c") return generated;
    generated.bin = dir.file("font.bin");
    CommandResult prepared = runCommand("sh " + shellQuote(kStandIns + "/prepare_bin_stub.sh") + " " +
                                        shellQuote(generated.source) + " " + shellQuote(dir.file("font_prepared.c")));
    log += prepared.err;
    if (prepared.exitStatus != 0) return {};
    generated.source = dir.file("font_prepared.c");
    return generated;
}

class RealLvglKerning : public testing::TestWithParam<KerningCase> {};

TEST_P(RealLvglKerning, AdvancesAndPensFollowHarfBuzz) {
    const KerningCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), kKernedLine);
    std::string log;
    GeneratedFont font = convert(GS_DEJAVU_SANS, c.form, dir, log);
    ASSERT_FALSE(font.source.empty()) << "glyphsmith failed:\n" << log;
    EXPECT_NE(readFileBytes(font.source).find("__user_font_get_glyph_dsc_kerned"), std::string::npos);
    std::string program = dir.file("kerning_advances");
    CommandResult built = buildWithLvgl(c.version, program,
                                        {kRealLvgl + "/kerning_advances.c", kRealLvgl + "/memory_display.c",
                                         kRealLvgl + "/harness_input.c", kStandIns + "/bin_source.c", font.source},
                                        "-DFONT_OBJECT=font");
    ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
    std::string command = shellQuote(program);
    if (!font.bin.empty()) command += " -b " + shellQuote(font.bin);
    CommandResult checked =
        runCommand(command + " " + shellQuote(GS_DEJAVU_SANS) + " 24 " + shellQuote(dir.file("line.txt")));
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("pairs 23, 0 off; letters 24, 0 off\n"), std::string::npos) << checked.out;
    // the line is kerned at all: some pair moves by a pixel or more
    EXPECT_NE(checked.out.find("lvgl -"), std::string::npos) << checked.out;
}

std::vector<KerningCase> kerningCases() {
    std::vector<KerningCase> cases;
    for (const std::string version : {"8.3.11", "9.5.0", "9.6.0-dev"}) {
        std::string suffix = "_Lvgl" + versionInName(version);
        cases.push_back({"Array" + suffix, "-c", version});
        cases.push_back({"Level0" + suffix, "-b --level 0", version});
        cases.push_back({"Level1" + suffix, "-b --level 1", version});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, RealLvglKerning, testing::ValuesIn(kerningCases()),
                         [](const auto& info) { return info.param.name; });

// Droid Sans Fallback has no kerning: no table, the unkerned lookup.
TEST(Kerning, AFontWithoutKerningGetsNoTable) {
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), kKernedLine + "汉字");
    std::string log;
    for (const std::string form : {"-c", "-b --level 0", "-b --level 1"}) {
        GeneratedFont font = convert(GS_DROID_FALLBACK, form, dir, log);
        ASSERT_FALSE(font.source.empty()) << log;
        std::string source = readFileBytes(font.source);
        EXPECT_EQ(source.find("kern_letters"), std::string::npos) << form;
        EXPECT_EQ(source.find("__user_font_kern"), std::string::npos) << form;
        EXPECT_NE(source.find(".get_glyph_dsc = __user_font_get_glyph_dsc,"), std::string::npos) << form;
    }
}

// `font` at 24 px with --metrics font as --binfont, `more` added (the
// line's letters unless it names others): the .fnt's bytes, empty on failure.
std::string convertBinfont(const std::string& font, const std::string& more, const TempDir& dir,
                           const std::string& name, std::string& log) {
    const std::string letters = more.find("-r ") == 0 ? "" : " -i " + shellQuote(dir.file("line.txt"));
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(font) + letters +
                                   " --size 24 --metrics font --binfont " + more + " -o " + shellQuote(dir.file(name)));
    log = run.out + run.err;
    return run.exitStatus == 0 ? readFileBytes(dir.file(name + ".fnt")) : std::string();
}

uint32_t littleEndian(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

constexpr size_t kTablesCountAt = 12;   // head: label, version, tables_count
constexpr size_t kKerningScaleAt = 32;  // head: ... default_advance_width, kerning_scale

struct BinfontCase {
    std::string name;
    std::string version;
    std::string letters;  // glyphsmith's words for them; empty: the line's
    int kernFormat;       // the kern table's: 0 sorted pairs, 3 classes
};

void PrintTo(const BinfontCase& c, std::ostream* out) { *out << c.name; }

class BinfontKerning : public testing::TestWithParam<BinfontCase> {};

TEST_P(BinfontKerning, LoadedAdvancesAndPensFollowHarfBuzz) {
    const BinfontCase& c = GetParam();
    const std::string& version = c.version;
    if (!isLvglBuilt(version)) GTEST_SKIP() << lvglMissingMessage(version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), kKernedLine);
    std::string log;
    std::string fnt = convertBinfont(GS_DEJAVU_SANS, c.letters, dir, "font", log);
    ASSERT_FALSE(fnt.empty()) << "glyphsmith failed:\n" << log;
    const size_t kernAt = fnt.rfind("kern");
    ASSERT_NE(kernAt, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(fnt.at(kernAt + 4)), c.kernFormat);
    std::string program = dir.file("kerning_advances");
    CommandResult built = buildWithLvgl(version, program,
                                        {kRealLvgl + "/kerning_advances.c", kRealLvgl + "/memory_display.c",
                                         kRealLvgl + "/harness_input.c", kStandIns + "/bin_source.c",
                                         kRealLvgl + "/loaded_binfont.c"},
                                        "-DFONT_OBJECT=(*loaded_binfont())");
    ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
    CommandResult checked = runCommand("GS_BINFONT=" + shellQuote(dir.file("font.fnt")) + " " + shellQuote(program) +
                                       " " + shellQuote(GS_DEJAVU_SANS) + " 24 " + shellQuote(dir.file("line.txt")));
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("pairs 23, 0 off; letters 24, 0 off\n"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("lvgl -"), std::string::npos) << checked.out;
}

std::vector<BinfontCase> binfontCases() {
    std::vector<BinfontCase> cases;
    for (const std::string version : {"8.3.11", "9.5.0", "9.6.0-dev"}) {
        std::string suffix = "_Lvgl" + versionInName(version);
        cases.push_back({"Pairs" + suffix, version, "", 0});                     // the line's 13 letters
        cases.push_back({"Classes" + suffix, version, "-r 0x20-0x17F", 3});  // Latin Extended-A
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RealLvgl, BinfontKerning, testing::ValuesIn(binfontCases()),
                         [](const auto& info) { return info.param.name; });

// A font without kerning (Droid Sans Fallback) gets no kern table; with
// --kerning none DejaVu Sans gets the kerned file less its kern table, the
// head counting three tables and holding no scale.
TEST(BinfontKerning, TheTableOnlyWithKerning) {
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), kKernedLine + "汉字");
    std::string log;
    std::string droid = convertBinfont(GS_DROID_FALLBACK, "", dir, "droid", log);
    ASSERT_FALSE(droid.empty()) << log;
    EXPECT_EQ(littleEndian(droid, kTablesCountAt, 2), 3u);
    EXPECT_EQ(droid.find("kern"), std::string::npos);

    std::string kerned = convertBinfont(GS_DEJAVU_SANS, "", dir, "kerned", log);
    ASSERT_FALSE(kerned.empty()) << log;
    std::string plain = convertBinfont(GS_DEJAVU_SANS, "--kerning none", dir, "plain", log);
    ASSERT_FALSE(plain.empty()) << log;
    EXPECT_EQ(littleEndian(kerned, kTablesCountAt, 2), 4u);
    EXPECT_NE(littleEndian(kerned, kKerningScaleAt, 2), 0u);
    size_t kernAt = kerned.rfind("kern");
    ASSERT_NE(kernAt, std::string::npos);
    kernAt -= 4;  // the table's length before its name
    EXPECT_EQ(littleEndian(kerned, kernAt, 4), kerned.size() - kernAt) << "the kern table ends the file";
    std::string unkerned = kerned.substr(0, kernAt);
    unkerned[kTablesCountAt] = 3;
    unkerned[kKerningScaleAt] = unkerned[kKerningScaleAt + 1] = 0;
    EXPECT_EQ(unkerned, plain);
}

}  // namespace
