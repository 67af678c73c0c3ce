// The preview glyphsmith draws of a label is the picture real LVGL draws of
// the same label with the same font (tests/real_lvgl/draw_label.c), black on
// white, pixel for pixel: every form and depth, on LVGL 8.3 and 9.5.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kLoadedObject = "(*loaded_binfont())";

// LVGL mixes a glyph's coverage into the white with its own rounding (8
// divides by 255, 9 shifts by 8 and takes 253 and up as full); the preview
// may be that far from either.
const int kGreyTolerance = 3;

// Descenders, a bar above the capitals, ink that starts right of its pen,
// kerned pairs (AV, To, Ty, LT), a space and a second line.
const std::string kLabel = "gjpqy_ Ag!| AVATo\nTy LT, WAVE.";

struct PreviewCase {
    std::string name;
    std::string options;  // the form and what it stores
    bool bin;             // -b: the .bin is served to its stub
    bool loaded;          // --binfont: loaded by LVGL's own loader
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PreviewCase> kCases = {
    {"Array", "-c", false, false},
    {"ArrayKerned", "-c --metrics font", false, false},
    {"BinLevel0", "-b --level 0", true, false},
    {"BinLevel1", "-b --level 1", true, false},
    {"ArrayCompressed", "-c --compress", false, false},
    {"BinLevel1Compressed", "-b --level 1 --compress", true, false},
    {"Binfont", "--binfont", false, true},
    {"BinfontKerned", "--binfont --metrics font", false, true},
    {"BinfontCompressed", "--binfont --compress", false, true},
};

// The part of `picture` inside `area`.
GreyPicture cut(const GreyPicture& picture, const PixelArea& area) {
    GreyPicture part;
    part.width = static_cast<int>(area.x2 - area.x1 + 1);
    part.height = static_cast<int>(area.y2 - area.y1 + 1);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.pixels += static_cast<char>(picture.at(static_cast<int>(area.x1) + x, static_cast<int>(area.y1) + y));
    return part;
}

long long inkOf(const GreyPicture& picture) {
    long long ink = 0;
    for (unsigned char grey : picture.pixels) ink += 255 - grey;
    return ink;
}

struct Drawn {
    GreyPicture lvgl;     // the label's own area in LVGL's picture
    GreyPicture preview;  // glyphsmith's preview at 1:1
    std::string where;    // both pictures' paths, for the failure text
};

// Converts DejaVu Sans with `options`, writing the preview of `text`, and has LVGL `version` draw `text`.
::testing::AssertionResult drawBoth(const std::string& version, const std::string& options, bool bin, bool loaded,
                                    int bpp, const std::string& text, const std::string& tag, Drawn& drawn) {
    TempDir dir;
    writeFileBytes(dir.file("label.txt"), text);
    std::filesystem::create_directories(realLvglPictureDir());  // the first test of a run may be this one
    std::string preview = realLvglPictureDir() + "/" + tag + "_preview.png";
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(GS_DEJAVU_SANS) + " --ascii --size 20 --bpp " +
                                   std::to_string(bpp) + " " + options + " -o " + shellQuote(dir.file("font")) +
                                   " --preview " + shellQuote(preview) + " --preview-text " + shellQuote(text));
    if (run.exitStatus != 0) return ::testing::AssertionFailure() << "glyphsmith failed: " << run.err;
    GeneratedFont font{dir.file("font.c"), bin ? dir.file("font.bin") : "", "font"};
    if (loaded) {
        font = {kRealLvgl + "/loaded_binfont.c", "", kLoadedObject};
        setenv("GS_BINFONT", dir.file("font.fnt").c_str(), 1);
    }
    LabelDrawing drawing = drawLabel(version, font, dir.file("label.txt"), dir.path, tag);
    unsetenv("GS_BINFONT");
    if (!drawing.drawn) return ::testing::AssertionFailure() << "LVGL did not draw: " << drawing.log;
    PixelArea label = drawing.area("label");
    if (label.empty()) return ::testing::AssertionFailure() << "no label area: " << drawing.log;
    drawn.lvgl = cut(drawing.picture, label);
    drawn.preview = readPngAsGrey(preview);
    drawn.where = drawing.pngPath + " and " + preview;
    return ::testing::AssertionSuccess();
}

class PreviewAsLvglDraws : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewAsLvglDraws, AtEveryDepth) {
    const PreviewCase& c = GetParam();
    for (const char* version : {"8.3.11", "9.5.0"}) {
        if (!isLvglBuilt(version)) {
            std::printf("%s\n", lvglMissingMessage(version).c_str());
            continue;
        }
        for (int bpp : {1, 2, 4, 8}) {
            SCOPED_TRACE("LVGL " + std::string(version) + ", " + std::to_string(bpp) + " bpp");
            Drawn drawn;
            std::string tag = "Preview" + c.name + "_" + std::to_string(bpp) + "bpp_" + version;
            ASSERT_TRUE(drawBoth(version, c.options, c.bin, c.loaded, bpp, kLabel, tag, drawn));
            ASSERT_EQ(drawn.preview.width, drawn.lvgl.width) << drawn.where;
            ASSERT_EQ(drawn.preview.height, drawn.lvgl.height) << drawn.where;
            EXPECT_GT(inkOf(drawn.lvgl), 0) << drawn.where;
            PictureDifference difference = differenceOf(drawn.lvgl, drawn.preview, 0, 0);
            std::printf("%s: largest grey difference %d, %lld pixels differ\n", tag.c_str(), difference.largest, difference.count);
            EXPECT_LE(difference.largest, kGreyTolerance)
                << difference.count << " pixels differ, by " << difference.total << " in all: " << drawn.where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealLvgl, PreviewAsLvglDraws, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PreviewCase>& info) { return info.param.name; });

// A letter the font lacks is LVGL 9's empty box, the advance it gives it
// moving the letters after it; empty lines keep their place. (LVGL 8 draws
// its box one pixel wider and taller.)
TEST(PreviewAsLvgl9Draws, LettersTheFontLacksAndLineBreaks) {
    if (!isLvglBuilt("9.5.0")) GTEST_SKIP() << lvglMissingMessage("9.5.0");
    const std::vector<std::string> texts = {"A\xe4\xbd\xa0" "B\xe2\x82\xac!", "\nAg\n\nTo"};
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        Drawn drawn;
        ASSERT_TRUE(drawBoth("9.5.0", "-c", false, false, 4, texts[i], "PreviewBreaks" + std::to_string(i), drawn));
        ASSERT_EQ(drawn.preview.width, drawn.lvgl.width) << drawn.where;
        ASSERT_EQ(drawn.preview.height, drawn.lvgl.height) << drawn.where;
        EXPECT_GT(inkOf(drawn.lvgl), 0) << drawn.where;
        EXPECT_LE(differenceOf(drawn.lvgl, drawn.preview, 0, 0).largest, kGreyTolerance) << drawn.where;
    }
}

}  // namespace
