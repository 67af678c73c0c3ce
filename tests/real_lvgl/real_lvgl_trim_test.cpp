// Fonts stored without empty edge rows and columns draw in real LVGL 8 and 9
// exactly the picture of the font stored as rendered: -c and -b with --trim,
// the compressed forms and --binfont (which always drop them) beside -c, at
// every depth, and at 8 bpp the rows laid out for LVGL 9.3 with --trim. The
// letters come from a fixture whose glyphs have empty edges at every depth
// (tests/fixtures/make_margins_font.py) and from DejaVu Sans as a fallback.
// The pictures stay in <build>/real-lvgl-pictures/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kLoadedObject = "(*loaded_binfont())";
// The fixture's letters (D has no ink at all), a space, and DejaVu's with the empty edges
// the quantising leaves.
const std::string kLine = "ABCDEF AgjQ!|";

struct TrimmedForm {
    std::string name;
    std::string options;
    enum Kind { Array, Bin, Binfont } kind;
};

const std::vector<TrimmedForm> kTrimmedForms = {
    {"ArrayTrimmed", "-c --trim", TrimmedForm::Array},
    {"BinLevel0Trimmed", "-b --level 0 --trim", TrimmedForm::Bin},
    {"BinLevel0Cache0Trimmed", "-b --level 0 --cache 0 --trim", TrimmedForm::Bin},
    {"BinLevel1Trimmed", "-b --level 1 --trim", TrimmedForm::Bin},
    {"ArrayCompressed", "-c --compress", TrimmedForm::Array},
    {"BinLevel0Compressed", "-b --level 0 --compress", TrimmedForm::Bin},
    {"BinLevel1Compressed", "-b --level 1 --compress", TrimmedForm::Bin},
    {"Binfont", "--binfont", TrimmedForm::Binfont},
    {"BinfontCompressed", "--binfont --compress", TrimmedForm::Binfont},
};

// At 8 bpp only: the C array's rows padded and aligned for LVGL 9.3 to read in place.
const std::vector<TrimmedForm> kTrimmedAlignedForms = {
    {"Stride16Align16Trimmed", "-c --stride 16 --align 16 --trim", TrimmedForm::Array},
    {"Stride4Align1Trimmed", "-c --stride 4 --align 1 --trim", TrimmedForm::Array},
};

struct TrimCase {
    std::string version;
    int bpp;
};

std::string caseName(const TrimCase& c) { return "Lvgl" + versionInName(c.version) + "_" + std::to_string(c.bpp) + "bpp"; }

void PrintTo(const TrimCase& c, std::ostream* out) { *out << caseName(c); }

CommandResult convert(const TrimCase& c, const std::string& options, const TempDir& dir, const std::string& base) {
    return runCommand(shellQuote(kTool) + " -t " + shellQuote(GS_MARGINS_FONT) + " --fallback " +
                      shellQuote(GS_DEJAVU_SANS) + " -i " + shellQuote(dir.file("line.txt")) + " --size 16 --bpp " +
                      std::to_string(c.bpp) + " " + options + " -o " + shellQuote(dir.file(base)));
}

LabelDrawing draw(const TrimCase& c, const TrimmedForm::Kind kind, const TempDir& dir, const std::string& base,
                  const std::string& picture) {
    if (kind != TrimmedForm::Binfont) {
        GeneratedFont font{dir.file(base + ".c"), kind == TrimmedForm::Bin ? dir.file(base + ".bin") : "", base};
        return drawLabel(c.version, font, dir.file("line.txt"), dir.path, picture);
    }
    setenv("GS_BINFONT", dir.file(base + ".fnt").c_str(), 1);
    LabelDrawing drawing =
        drawLabel(c.version, {kRealLvgl + "/loaded_binfont.c", "", kLoadedObject}, dir.file("line.txt"), dir.path, picture);
    unsetenv("GS_BINFONT");
    return drawing;
}

// The descriptor row of letter `label` in a -c font's glyph_dsc.
std::string descriptorOf(const std::string& source, const std::string& label) {
    std::smatch row;
    std::string text = readFileBytes(source);
    if (!std::regex_search(text, row, std::regex("\\{\\.bitmap_index = [0-9]+, ([^}]*)\\},/\\*\\(" + label + "\\)\\*/")))
        return "";
    return row[1].str();
}

class TrimmedFonts : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimmedFonts, DrawThePictureOfTheFontAsRendered) {
    const TrimCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), kLine);
    CommandResult plain = convert(c, "-c", dir, "plain");
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    const std::string tag = "Trim_" + caseName(c);
    LabelDrawing reference = draw(c, TrimmedForm::Array, dir, "plain", tag + "_Plain");
    ASSERT_TRUE(reference.drawn) << reference.log;
    ASSERT_GT(reference.figure("ink_band_a"), 0);
    std::vector<TrimmedForm> forms = kTrimmedForms;
    if (c.bpp == 8) forms.insert(forms.end(), kTrimmedAlignedForms.begin(), kTrimmedAlignedForms.end());
    for (const TrimmedForm& form : forms) {
        SCOPED_TRACE(form.name);
        if (form.kind == TrimmedForm::Binfont && c.bpp == 8 && c.version == "9.2.2")
            continue;  // LVGL 9.2.2 draws no 8 bpp glyph of a loaded font
        const std::string base = "trimmed_" + form.name;
        CommandResult converted = convert(c, form.options, dir, base);
        ASSERT_EQ(converted.exitStatus, 0) << converted.err;
        LabelDrawing trimmed = draw(c, form.kind, dir, base, tag + "_" + form.name);
        ASSERT_TRUE(trimmed.drawn) << trimmed.log;
        EXPECT_EQ(trimmed.picture.width, reference.picture.width);
        EXPECT_EQ(trimmed.picture.height, reference.picture.height);
        PictureDifference d = differenceOf(reference.picture, trimmed.picture, 0, 0);
        EXPECT_EQ(d.count, 0) << "largest difference " << d.largest << "\n  " << reference.pngPath << "\n  "
                              << trimmed.pngPath;
    }
}

// The fixture must show what is dropped: the -c font keeps A's box of 7 x 5
// (8 x 5 raised to whole bytes at 4 bpp, 6 x 4 at 1 bpp) and D's empty 3 x 3
// (2 x 2), the trimmed one stores their ink alone; and a trimmed font whose offset does not follow its box
// draws another picture, which the comparison above must see.
TEST(TrimmedFontsHarness, TheFixtureHasEmptyEdgesAndAMovedBoxIsSeen) {
    std::vector<std::string> versions = builtLvglVersions();
    if (versions.empty()) GTEST_SKIP() << lvglMissingMessage("8.3.11");
    for (int bpp : {1, 4}) {
        SCOPED_TRACE(std::to_string(bpp) + " bpp");
        const TrimCase c{versions.front(), bpp};
        TempDir dir;
        writeFileBytes(dir.file("line.txt"), kLine);
        ASSERT_EQ(convert(c, "-c", dir, "plain").exitStatus, 0);
        ASSERT_EQ(convert(c, "-c --trim", dir, "trimmed").exitStatus, 0);
        EXPECT_EQ(descriptorOf(dir.file("plain.c"), "A"), bpp == 1 ? ".adv_w = 6, .box_h = 4, .box_w = 6, .ofs_x = 0, .ofs_y = 0"
                                                                   : ".adv_w = 7, .box_h = 5, .box_w = 8, .ofs_x = 0, .ofs_y = 0");
        EXPECT_EQ(descriptorOf(dir.file("trimmed.c"), "A"), std::string(".adv_w = ") + (bpp == 1 ? "6" : "7") +
                                                                ", .box_h = 2, .box_w = 2, .ofs_x = 2, .ofs_y = 1");
        EXPECT_NE(descriptorOf(dir.file("plain.c"), "D").find(".box_w = "), std::string::npos);
        EXPECT_NE(descriptorOf(dir.file("plain.c"), "D").find(".box_h = " + std::to_string(bpp == 1 ? 2 : 3)),
                  std::string::npos);
        EXPECT_NE(descriptorOf(dir.file("trimmed.c"), "D").find(".box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0"),
                  std::string::npos);
        std::string text = readFileBytes(dir.file("trimmed.c"));
        const std::string right = ".box_h = 2, .box_w = 2, .ofs_x = 2,", moved = ".box_h = 2, .box_w = 2, .ofs_x = 1,";
        ASSERT_NE(text.find(right), std::string::npos);
        text.replace(text.find(right), right.size(), moved);
        writeFileBytes(dir.file("moved.c"), text);
        LabelDrawing reference = draw(c, TrimmedForm::Array, dir, "plain", "TrimHarness_Plain_" + std::to_string(bpp));
        LabelDrawing drawing = drawLabel(c.version, {dir.file("moved.c"), "", "trimmed"}, dir.file("line.txt"), dir.path,
                                         "TrimHarness_Moved_" + std::to_string(bpp));
        ASSERT_TRUE(reference.drawn && drawing.drawn) << reference.log << drawing.log;
        EXPECT_GT(differenceOf(reference.picture, drawing.picture, 0, 0).count, 0);
    }
}

std::vector<TrimCase> trimCases() {
    std::vector<TrimCase> cases;
    for (const std::string& version : kLvglVersions)
        for (int bpp : {1, 2, 4, 8}) cases.push_back({version, bpp});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RealLvgl, TrimmedFonts, testing::ValuesIn(trimCases()),
                         [](const testing::TestParamInfo<TrimCase>& info) { return caseName(info.param); });

}  // namespace
