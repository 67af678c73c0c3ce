// The font's own underline and, from LVGL 9.6, its cap and x heights, as the
// OS/2 and post tables give them (read by fontTools,
// tests/fixtures/font_table_marks.py): every C form's font object carries them,
// LVGL's loader takes the underline from the --binfont head, and real LVGL
// draws an underlined label with the font's line, in the container and in the
// unclipped reference alike. The pictures stay in
// <build>/real-lvgl-pictures/ (Underline_*).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
// No descender crosses the line; --ascii gives the line box its descenders.
const std::string kLine = "Underlined Text";

struct TableMarks {
    int cap = 0, x = 0, underlinePosition = 0, underlineThickness = 0;
    bool fromTable = false;  // the heights from OS/2, not from the outlines of H and x
};

struct UnderlineCase {
    std::string name;
    std::string font;  // FILE or FILE#N
    std::string form;  // glyphsmith's form options
    bool bin;
    bool binfont;  // loaded by LVGL's own loader (tests/real_lvgl/loaded_binfont.c)
    std::string version;
};

void PrintTo(const UnderlineCase& c, std::ostream* out) { *out << c.name; }

bool readTableMarks(const std::string& font, int size, TableMarks& marks, std::string& log) {
    CommandResult run = runCommand("/usr/bin/python3 " +
                                   shellQuote(std::string(GS_SOURCE_DIR) + "/tests/fixtures/font_table_marks.py") + " " +
                                   shellQuote(font) + " " + std::to_string(size));
    std::istringstream words(run.out);
    std::string from;
    log = run.out + run.err;
    if (run.exitStatus != 0 ||
        !(words >> marks.cap >> marks.x >> marks.underlinePosition >> marks.underlineThickness >> from))
        return false;
    marks.fromTable = from == "table";
    return true;
}

// The rows of the band from `top` (band rows high) where the ink covers at
// least nine tenths of the columns x1..x2: only the underline does.
std::set<long long> fullRows(const GreyPicture& picture, long long top, long long rows, long long x1, long long x2) {
    std::set<long long> found;
    for (long long y = top; y < top + rows; ++y) {
        long long dark = 0;
        for (long long x = x1; x <= x2; ++x)
            if (picture.at(static_cast<int>(x), static_cast<int>(y)) < 128) ++dark;
        if (dark * 10 >= (x2 - x1 + 1) * 9) found.insert(y);
    }
    return found;
}

std::set<long long> rowsFrom(long long first, int count) {
    std::set<long long> rows;
    for (int i = 0; i < count; ++i) rows.insert(first + i);
    return rows;
}

std::string rowsText(const std::set<long long>& rows) {
    std::string text;
    for (long long row : rows) text += " " + std::to_string(row);
    return text.empty() ? " (none)" : text;
}

class RealLvglUnderline : public testing::TestWithParam<UnderlineCase> {};

TEST_P(RealLvglUnderline, IsTheFontsOwnLine) {
    const UnderlineCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TableMarks table;
    std::string log;
    ASSERT_TRUE(readTableMarks(c.font, 24, table, log)) << log;

    TempDir dir;
    GeneratedFont font{dir.file("underlined.c"), c.bin ? dir.file("underlined.bin") : "", "underlined"};
    if (c.binfont) font = {std::string(GS_SOURCE_DIR) + "/tests/real_lvgl/loaded_binfont.c", "", "(*loaded_binfont())"};
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(c.font) + " --ascii --size 24 --bpp 4 " +
                                   c.form + " -o " + shellQuote(dir.file("underlined")));
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    writeFileBytes(dir.file("line.txt"), kLine);
    if (c.binfont) setenv("GS_BINFONT", dir.file("underlined.fnt").c_str(), 1);
    LabelDrawing drawing = drawLabel(c.version, font, dir.file("line.txt"), dir.path, "Underline_" + c.name, "-u");
    unsetenv("GS_BINFONT");
    ASSERT_TRUE(drawing.drawn) << drawing.log;

    const std::vector<long long>& underline = drawing.figures["underline"];
    ASSERT_EQ(underline.size(), 2u) << drawing.log;
    EXPECT_EQ(underline[0], table.underlinePosition);
    EXPECT_EQ(underline[1], table.underlineThickness);
    if (c.version.rfind("9.6", 0) == 0 && !c.binfont) {  // LVGL's binary font has no field for them
        const std::vector<long long>& heights = drawing.figures["heights"];
        ASSERT_EQ(heights.size(), 2u) << drawing.log;
        // from the hinted ink tops of H and x where the table has no heights
        int slack = table.fromTable ? 0 : 1;
        EXPECT_NEAR(heights[0], table.cap, slack);
        EXPECT_NEAR(heights[1], table.x, slack);
    }

    // The line's top sits underline_position above the baseline (below it when
    // negative), as thick as the font says, in both bands.
    PixelArea label = drawing.area("label");
    long long band = drawing.picture.height / 2;
    long long baselineB = drawing.figure("baseline_b");
    std::set<long long> expected = rowsFrom(baselineB - table.underlinePosition, table.underlineThickness);
    std::set<long long> reference = fullRows(drawing.picture, band, band, label.x1, label.x2);
    EXPECT_EQ(reference, expected) << "reference rows" << rowsText(reference) << ", expected" << rowsText(expected)
                                   << "\npicture " << drawing.pngPath;
    std::set<long long> inLabel = fullRows(drawing.picture, 0, band, label.x1, label.x2);
    std::set<long long> shifted;
    for (long long row : expected) shifted.insert(row - band);
    EXPECT_EQ(inLabel, shifted) << "label rows" << rowsText(inLabel) << ", expected" << rowsText(shifted);
}

std::vector<UnderlineCase> underlineCases() {
    struct Font {
        const char* name;
        std::string path;
    };
    const Font fonts[] = {{"DejaVuSans", GS_DEJAVU_SANS}, {"NotoSansSC", std::string(GS_NOTO_CJK) + "#2"}};
    struct Form {
        const char* name;
        const char* options;
        bool bin;
        bool binfont;
    };
    const Form forms[] = {{"Array", "-c", false, false},
                          {"BinLevel0", "-b --level 0", true, false},
                          {"BinLevel1", "-b --level 1", true, false},
                          {"Binfont", "--binfont", false, true}};
    std::vector<UnderlineCase> cases;
    for (const std::string& version : kLvglVersions) {
        for (const Font& font : fonts)
            for (const Form& form : forms)
                cases.push_back({std::string(font.name) + "_" + form.name + "_Lvgl" + versionInName(version), font.path,
                                 form.options, form.bin, form.binfont, version});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglUnderline, testing::ValuesIn(underlineCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
