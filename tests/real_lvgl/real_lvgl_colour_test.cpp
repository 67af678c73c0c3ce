// Colour glyphs drawn by real LVGL 8 and 9 (tests/real_lvgl/draw_colour_label.c):
// one font of DejaVu Sans, Droid Sans Fallback and Noto Color Emoji, its
// emoji drawn in the colours the renderer scaled from the emoji font's strike,
// its letters as a font without the emoji font draws them. The pictures stay
// in <build>/real-lvgl-pictures/Colour_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "grey_picture.h"
#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "render/font_renderer.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";
// A status line: Han from Droid Sans Fallback, Latin and ° from DejaVu Sans,
// the emoji from Noto Color Emoji (DejaVu Sans has 😀 too, in black); ❤ is
// text by default and DejaVu Sans has it.
const std::string kLine = "温度 23°C 😀👍🔋❤";

// LVGL blends each channel of an image into the background with its own rounding.
const int kChannelTolerance = 2;

// LVGL 9.5 and later draw an image glyph whether LV_USE_IMGFONT is on or not.
bool drawsImagesWithoutImageFonts(const std::string& version) {
    int major = 0, minor = 0;
    std::sscanf(version.c_str(), "%d.%d", &major, &minor);
    return major > 9 || (major == 9 && minor >= 5);
}

bool fontsInstalled() {
    for (const char* font : {GS_DEJAVU_SANS, GS_DROID_FALLBACK, GS_EMOJI_FONT})
        if (!fileExists(font)) return false;
    return true;
}

struct DrawnLetter {
    uint32_t code = 0;
    int x = 0, y = 0, width = -1, height = -1;
    bool colour = false;
};

struct ColourDrawing {
    bool drawn = false;
    std::string log;
    ColourPicture picture;
    std::vector<DrawnLetter> letters;
    int label[4] = {0, 0, -1, -1};  // x1 y1 x2 y2
};

std::vector<DrawnLetter> parseLetters(const std::string& out) {
    std::vector<DrawnLetter> letters;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, code;
        int index = 0, colour = 0;
        DrawnLetter letter;
        if (!(words >> word) || word != "letter") continue;
        words >> index >> code >> letter.x >> letter.y >> letter.width >> letter.height >> colour;
        letter.code = static_cast<uint32_t>(std::stoul(code.substr(2), nullptr, 16));
        letter.colour = colour != 0;
        letters.push_back(letter);
    }
    return letters;
}

// Converts the line into a C font with the fonts given and draws it with LVGL `version`.
ColourDrawing drawLine(const std::string& version, const TempDir& dir, const std::string& name, const std::string& fonts,
                       int size, const std::string& options = "") {
    ColourDrawing drawing;
    writeFileBytes(dir.file("line.txt"), kLine);
    CommandResult run = runCommand(shellQuote(kTool) + " " + fonts + " -i " + shellQuote(dir.file("line.txt")) +
                                   " --size " + std::to_string(size) + " " + options + " -o " + shellQuote(dir.file(name)));
    if (run.exitStatus != 0) {
        drawing.log = run.out + run.err;
        return drawing;
    }
    std::string program = dir.file(name + "_draw");
    CommandResult built = buildWithLvgl(version, program,
                                        {kRealLvgl + "/draw_colour_label.c", kRealLvgl + "/memory_display.c",
                                         kRealLvgl + "/harness_input.c", kStandIns + "/bin_source.c", dir.file(name + ".c")},
                                        "-DFONT_OBJECT=" + name);
    drawing.log = built.err;
    if (built.exitStatus != 0) return drawing;
    std::filesystem::create_directories(realLvglPictureDir());
    std::string ppm = realLvglPictureDir() + "/" + name + ".ppm";
    CommandResult drawn = runCommand(shellQuote(program) + " " + shellQuote(dir.file("line.txt")) + " " + shellQuote(ppm));
    drawing.log += drawn.out + drawn.err;
    if (drawn.exitStatus != 0) return drawing;
    drawing.picture = readPpm(ppm);
    writePng(realLvglPictureDir() + "/" + name + ".png", drawing.picture, 4);
    drawing.letters = parseLetters(drawn.out);
    std::istringstream label(drawn.out.substr(std::min(drawn.out.size(), drawn.out.find("label "))));
    std::string word;
    label >> word >> drawing.label[0] >> drawing.label[1] >> drawing.label[2] >> drawing.label[3];
    drawing.drawn = true;
    return drawing;
}

std::string mainFonts() {
    return "-t " + shellQuote(GS_DEJAVU_SANS) + " --fallback " + shellQuote(GS_DROID_FALLBACK);
}

// A channel as RGB565 keeps it, the nearest of its 32 (red, blue) or 64
// (green) levels, widened again as LVGL 9 widens it to 8 bits.
double inRgb565(double level, int channel) {
    const bool green = channel == 1;
    const long kept = std::lround(level * (green ? 63 : 31) / 255);
    return static_cast<double>((kept * (green ? 1037 : 2106)) >> 8);
}

// How far the drawn colour glyph is from the renderer's pixels laid on white:
// the largest difference of a channel over its box.
int colourGlyphDistance(const ColourPicture& picture, const DrawnLetter& letter, const GlyphImage& image,
                        const std::vector<uint8_t>& bgra, bool rgb565) {
    if (letter.width != image.width || letter.height != image.rows) return 256;
    int largest = 0;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* pixel = &bgra[(static_cast<size_t>(y) * image.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                double colour = rgb565 ? inRgb565(pixel[2 - c], c) : pixel[2 - c], alpha = pixel[3] / 255.0;
                double expected = colour * alpha + 255.0 * (1.0 - alpha);
                int drawn = picture.at(letter.x + x, letter.y + y, c);
                largest = std::max(largest, static_cast<int>(std::lround(std::abs(drawn - expected))));
            }
        }
    return largest;
}

// Pixels of a letter's box that differ between two drawings.
int letterDifference(const ColourPicture& a, const DrawnLetter& inA, const ColourPicture& b, const DrawnLetter& inB) {
    if (inA.width != inB.width || inA.height != inB.height) return -1;
    int differing = 0;
    for (int y = 0; y < inA.height; ++y)
        for (int x = 0; x < inA.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (a.at(inA.x + x, inA.y + y, c) != b.at(inB.x + x, inB.y + y, c)) {
                    ++differing;
                    break;
                }
    return differing;
}

class ColourLine : public ::testing::TestWithParam<std::tuple<std::string, int, int>> {};

// The options a line is converted with, and their part in the test's name.
struct LineOptions {
    const char* name;
    const char* colourOptions;  // with the emoji font
    const char* options;        // both fonts: with and without the emoji font
};

const LineOptions kLineOptions[] = {
    {"argb8888", "--color-format argb8888", ""},
    {"rgb565a8", "--color-format rgb565a8", ""},
    // The letters compressed and kerned, the colour glyphs stored plain.
    {"compress_kerned", "", "--compress --metrics font"},
};

TEST_P(ColourLine, EmojiInTheirColoursLettersAsWithoutThem) {
    const auto& [version, size, which] = GetParam();
    const LineOptions& line = kLineOptions[which];
    const std::string format = line.name;
    if (!isLvglBuilt(version)) GTEST_SKIP() << lvglMissingMessage(version);
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu Sans, Droid Sans Fallback or Noto Color Emoji is not installed";
    const bool rgb565 = format == "rgb565a8";
    if (rgb565 && version.rfind("8.", 0) == 0)
        GTEST_SKIP() << "LVGL 8 draws RGB565A8 at LV_COLOR_DEPTH 16 only; its library here is built for 32-bit colour";
    TempDir dir;
    std::string suffix = version + "_" + std::to_string(size) + "_" + line.name;
    for (char& c : suffix)
        if (c == '.' || c == '-') c = '_';
    ColourDrawing colour = drawLine(version, dir, "Colour_" + suffix, mainFonts() + " --fallback " + shellQuote(GS_EMOJI_FONT),
                                    size, std::string(line.colourOptions) + " " + line.options);
    ASSERT_TRUE(colour.drawn) << colour.log;
    ColourDrawing plain = drawLine(version, dir, "Plain_" + suffix, mainFonts(), size, line.options);
    ASSERT_TRUE(plain.drawn) << plain.log;
    ASSERT_EQ(colour.letters.size(), plain.letters.size());

    FontRenderer emoji(GS_EMOJI_FONT, static_cast<uint32_t>(size), 4);
    ASSERT_TRUE(emoji.ready()) << emoji.failure();
    int colourLetters = 0, largest = 0;
    for (size_t k = 0; k < colour.letters.size(); ++k) {
        const DrawnLetter& letter = colour.letters[k];
        SCOPED_TRACE("U+" + std::to_string(letter.code));
        if (letter.colour) {
            ++colourLetters;
            GlyphImage image;
            std::vector<uint8_t> bgra;
            ASSERT_TRUE(emoji.renderGlyph(letter.code, image, bgra));
            const int distance = colourGlyphDistance(colour.picture, letter, image, bgra, rgb565);
            largest = std::max(largest, distance);
            EXPECT_LE(distance, kChannelTolerance);
        } else if (letter.width > 0) {
            EXPECT_EQ(letterDifference(colour.picture, letter, plain.picture, plain.letters[k]), 0);
        }
    }
    EXPECT_EQ(colourLetters, 3) << "😀 👍 🔋 in colour, ❤ from DejaVu Sans";
    std::printf("colour glyphs: %d, largest channel difference from the scaled strike on white: %d\n", colourLetters, largest);
}

INSTANTIATE_TEST_SUITE_P(RealLvgl, ColourLine,
                         ::testing::Combine(::testing::Values("8.3.11", "9.2.2", "9.5.0", "9.6.0-dev"), ::testing::Values(16, 24, 32),
                                            ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<ColourLine::ParamType>& info) {
                             std::string name = std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param)) +
                                                "_" + kLineOptions[std::get<2>(info.param)].name;
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name;
                         });

// glyphsmith's preview of the line is what LVGL 9.5 draws of it, the emoji in their colours.
TEST(ColourPreview, IsWhatLvgl9Draws) {
    if (!isLvglBuilt("9.5.0")) GTEST_SKIP() << lvglMissingMessage("9.5.0");
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu Sans, Droid Sans Fallback or Noto Color Emoji is not installed";
    for (const char* format : {"argb8888", "rgb565a8"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        const std::string preview = realLvglPictureDir() + "/ColourPreview_" + format + ".png";
        ColourDrawing drawing = drawLine("9.5.0", dir, std::string("ColourPreviewDrawn_") + format,
                                         mainFonts() + " --fallback " + shellQuote(GS_EMOJI_FONT), 24,
                                         std::string("--color-format ") + format + " --preview " + shellQuote(preview) +
                                             " --preview-text " + shellQuote(kLine));
        ASSERT_TRUE(drawing.drawn) << drawing.log;
        ColourPicture shown = readPngAsColour(preview);
        ASSERT_EQ(shown.width, drawing.label[2] - drawing.label[0] + 1);
        ASSERT_EQ(shown.height, drawing.label[3] - drawing.label[1] + 1);
        int largest = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(shown.at(x, y, c) -
                                                         drawing.picture.at(drawing.label[0] + x, drawing.label[1] + y, c)));
        EXPECT_LE(largest, 3) << preview;
    }
}

// The colour font compiles as a strict firmware build would, or stops with
// the #error that says what its lv_conf.h lacks.
TEST(ColourFontCompile, CleanOrTheErrorThatNamesTheSetting) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu Sans or Noto Color Emoji is not installed";
    TempDir dir;
    std::map<std::string, std::string> sources;
    for (const char* format : {"argb8888", "rgb565a8"}) {
        // Kerned letters too: the colour lookup calls the kerned one.
        CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(GS_DEJAVU_SANS) + " --fallback " +
                                       shellQuote(GS_EMOJI_FONT) + " --symbols 'AVA\xE2\xAD\x90' --metrics font --size 24" +
                                       " --color-format " + format + " -o " + shellQuote(dir.file(format)));
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        sources[format] = dir.file(std::string(format) + ".c");
    }
    int versions = 0;
    for (const std::string& version : builtLvglVersions()) {
        SCOPED_TRACE(version);
        ++versions;
        const std::string conf = std::string(GS_REAL_LVGL_DIR) + "/conf-" + version;
        CommandResult strict = compileStrict(version, "cc", sources["argb8888"]);
        EXPECT_EQ(strict.exitStatus, 0) << strict.err;
        CommandResult noImageFonts = compileStrict(version, "cc", sources["argb8888"], "-I " + shellQuote(conf + "-no-imgfont"));
        if (drawsImagesWithoutImageFonts(version)) {
            EXPECT_EQ(noImageFonts.exitStatus, 0) << noImageFonts.err;
        } else {
            EXPECT_EQ(noImageFonts.exitStatus, 1);
            EXPECT_NE(noImageFonts.err.find("draws only with LV_USE_IMGFONT 1 in lv_conf.h"), std::string::npos)
                << noImageFonts.err;
        }
        CommandResult rgb565 = compileStrict(version, "cc", sources["rgb565a8"]);
        if (version.rfind("8.", 0) != 0) {
            EXPECT_EQ(rgb565.exitStatus, 0) << rgb565.err;
            continue;
        }
        // LVGL 8 takes the pixels as its own colour: one format per colour depth.
        EXPECT_EQ(rgb565.exitStatus, 1);
        EXPECT_NE(rgb565.err.find("LVGL 8 draws at LV_COLOR_DEPTH 16 without LV_COLOR_16_SWAP only"), std::string::npos)
            << rgb565.err;
        std::string conf16 = readFileBytes(conf + "/lv_conf.h");
        size_t at = conf16.find("#define LV_COLOR_DEPTH 32");
        ASSERT_NE(at, std::string::npos);
        conf16.replace(at, 25, "#define LV_COLOR_DEPTH 16");
        std::filesystem::create_directories(dir.file("conf16"));
        writeFileBytes(dir.file("conf16/lv_conf.h"), conf16);
        const std::string depth16 = "-I " + shellQuote(dir.file("conf16"));
        CommandResult rgb565At16 = compileStrict(version, "cc", sources["rgb565a8"], depth16);
        EXPECT_EQ(rgb565At16.exitStatus, 0) << rgb565At16.err;
        CommandResult argbAt16 = compileStrict(version, "cc", sources["argb8888"], depth16);
        EXPECT_EQ(argbAt16.exitStatus, 1);
        EXPECT_NE(argbAt16.err.find("LVGL 8 draws at LV_COLOR_DEPTH 32 only"), std::string::npos) << argbAt16.err;
    }
    if (versions == 0) GTEST_SKIP() << lvglMissingMessage("8.3.11");
}

}  // namespace
