// Generated fonts drawn by real LVGL 8 and 9 (tests/real_lvgl/draw_label.c):
// a label in a container that just fits it keeps all of its letters' ink,
// the three output forms draw the same pixels, and LVGL 8 and 9 draw alike.
// The pictures stay in <build>/real-lvgl-pictures/ for looking at.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kLvgl8 = "8.3.11";

// Descenders, a tail below the baseline, a bar taller than the capitals and
// "!" whose ink starts well right of its origin.
const std::string kLatinLine = "gjpqy_ Ag!|";
const std::string kHanLine = "汉字字体，测试。你好！《中文》";
// Latin from the main font, Han and full-width marks from a fallback.
const std::string kMixedLine = "gjp 汉字，测试。Ag!|";

// LVGL 8 and 9 blend a glyph's coverage into the background with different
// rounding: 8 divides by 255, 9 shifts by 8 (divides by 256, up to 1 darker)
// and takes a coverage of 253 or more (LV_OPA_MAX) as full (up to 2 darker,
// reached only at 8 bpp, where such coverages occur). Measured on these
// fonts, largest per-pixel difference: 0 at 1 bpp, 1 at 4 bpp, 2 at 8 bpp.
const int kLvgl8To9Tolerance = 2;

struct FontCase {
    std::string name;
    std::string font;
    bool ascii;  // --ascii, otherwise -i with the drawn line itself
    std::string line;
    int size;
    int bpp;
    std::string options = {};  // more glyphsmith options: --metrics, --fallback
};

void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

struct Form {
    std::string name;
    std::string options;
    bool bin;
};

const std::vector<Form> kForms = {
    {"Array", "-c", false}, {"BinLevel0", "-b --level 0", true}, {"BinLevel1", "-b --level 1", true}};

// Converts the case into `form` in `dir`; the object is named after the form.
GeneratedFont convert(const FontCase& c, const Form& form, const TempDir& dir, std::string& log) {
    GeneratedFont font;
    font.object = "drawn_" + form.name;
    std::string letters = "--ascii";
    if (!c.ascii) {
        writeFileBytes(dir.file("letters.txt"), c.line);
        letters = "-i " + shellQuote(dir.file("letters.txt"));
    }
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(c.font) + " " + letters + " --size " +
                                   std::to_string(c.size) + " --bpp " + std::to_string(c.bpp) + " " + c.options + " " +
                                   form.options +
                                   " -o " + shellQuote(dir.file(font.object)));
    if (run.exitStatus != 0) {
        log = run.out + run.err;
        return {};
    }
    font.source = dir.file(font.object + ".c");
    if (form.bin) font.bin = dir.file(font.object + ".bin");
    return font;
}

std::string describe(const LabelDrawing& drawing) {
    std::string text = "picture " + drawing.pngPath + "\n";
    for (const auto& [name, numbers] : drawing.figures) {
        text += name;
        for (long long n : numbers) text += " " + std::to_string(n);
        text += "\n";
    }
    return text;
}

// Pixels of the top band (label in its container) that differ from the same
// place in the bottom band (the unclipped reference).
long long bandsDiffering(const GreyPicture& picture) {
    int band = picture.height / 2;
    long long count = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != picture.at(x, y + band)) ++count;
    return count;
}

// What keeps the label from holding all of its letters' ink, one line per
// fault; empty when the label in its container looks like the reference.
std::string containerFaults(const LabelDrawing& d) {
    PixelArea container = d.area("container");
    PixelArea label = d.area("label");
    PixelArea reference = d.area("bbox_b");
    if (container.empty() || label.empty() || d.figures.count("ref_origin") == 0) return "figures missing\n";
    if (d.figure("ink_b") <= 0) return "the reference drew nothing\n";
    std::string faults;
    if (d.figure("ink_container") != d.figure("ink_b"))
        faults += "ink clipped by the container: " + std::to_string(d.figure("ink_container")) + " of " +
                  std::to_string(d.figure("ink_b")) + "\n";
    if (d.figure("ink_band_a") != d.figure("ink_container")) faults += "ink outside the container\n";
    if (!d.area("bbox_a").inside(container)) faults += "the label's ink leaves its container\n";
    // The unclipped ink, moved from the reference's place to the label's, must fit the container too.
    const std::vector<long long>& origin = d.figures.at("ref_origin");
    long long dx = origin[0] - label.x1, dy = origin[1] - label.y1;
    PixelArea moved{reference.x1 - dx, reference.y1 - dy, reference.x2 - dx, reference.y2 - dy};
    if (!moved.inside(container))
        faults += "the letters' ink reaches " + std::to_string(moved.x1) + " " + std::to_string(moved.y1) + " " +
                  std::to_string(moved.x2) + " " + std::to_string(moved.y2) + ", outside the container\n";
    long long differing = bandsDiffering(d.picture);
    if (differing != 0)
        faults += "the label differs from the unclipped reference in " + std::to_string(differing) + " pixels\n";
    return faults;
}

std::string versionName(const std::string& version) { return "Lvgl" + versionInName(version); }

struct DrawCase {
    FontCase font;
    std::string version;
};

void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.font.name << " on LVGL " << c.version; }

class RealLvglForms : public testing::TestWithParam<DrawCase> {};

TEST_P(RealLvglForms, ContainerHoldsAllInkAndFormsDrawAlike) {
    const DrawCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.font.line);
    std::vector<LabelDrawing> drawings;
    for (const Form& form : kForms) {
        std::string log;
        GeneratedFont font = convert(c.font, form, dir, log);
        ASSERT_FALSE(font.source.empty()) << form.name << ": glyphsmith failed:\n" << log;
        drawings.push_back(drawLabel(c.version, font, dir.file("line.txt"), dir.path,
                                     c.font.name + "_" + form.name + "_" + versionName(c.version)));
        ASSERT_TRUE(drawings.back().drawn) << form.name << " on LVGL " << c.version << ":\n" << drawings.back().log;
        EXPECT_EQ(containerFaults(drawings.back()), "") << form.name << " on LVGL " << c.version << "\n"
                                                        << describe(drawings.back());
    }
    const GreyPicture& array = drawings[0].picture;
    for (size_t i = 1; i < drawings.size(); ++i) {
        const GreyPicture& other = drawings[i].picture;
        EXPECT_EQ(other.width, array.width) << kForms[i].name << " lays the line out wider or narrower than -c";
        EXPECT_EQ(other.height, array.height) << kForms[i].name << " has another line height than -c";
        PictureDifference d = differenceOf(array, other, 0, 0);
        EXPECT_EQ(d.count, 0) << kForms[i].name << " draws " << d.count << " pixels unlike -c (largest difference "
                              << d.largest << ")\n  " << drawings[0].pngPath << "\n  " << drawings[i].pngPath;
    }
}

class RealLvglVersions : public testing::TestWithParam<FontCase> {};

TEST_P(RealLvglVersions, Lvgl8And9DrawAlike) {
    const FontCase& c = GetParam();
    if (!isLvglBuilt(kLvgl8)) GTEST_SKIP() << lvglMissingMessage(kLvgl8);
    std::vector<std::string> nines;
    for (const std::string& v : kLvglVersions)
        if (v[0] == '9' && isLvglBuilt(v)) nines.push_back(v);
    if (nines.empty()) GTEST_SKIP() << "no LVGL 9 to compare with: " << lvglMissingMessage("9.5.0");
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.line);
    std::string log;
    GeneratedFont font = convert(c, kForms[0], dir, log);
    ASSERT_FALSE(font.source.empty()) << "glyphsmith failed:\n" << log;
    LabelDrawing eight = drawLabel(kLvgl8, font, dir.file("line.txt"), dir.path, c.name + "_8vs9_" + versionName(kLvgl8));
    ASSERT_TRUE(eight.drawn) << eight.log;
    for (const std::string& version : nines) {
        LabelDrawing nine = drawLabel(version, font, dir.file("line.txt"), dir.path, c.name + "_8vs9_" + versionName(version));
        ASSERT_TRUE(nine.drawn) << nine.log;
        PixelArea label8 = eight.area("label"), label9 = nine.area("label");
        EXPECT_EQ(label9.x2 - label9.x1, label8.x2 - label8.x1) << "the label's width differs in LVGL " << version;
        EXPECT_EQ(label9.y2 - label9.y1, label8.y2 - label8.y1) << "the label's height differs in LVGL " << version;
        // Themes may place the label elsewhere: compare with the labels on top of each other.
        PictureDifference d = differenceOf(eight.picture, nine.picture, static_cast<int>(label8.x1 - label9.x1),
                                           static_cast<int>(label8.y1 - label9.y1));
        EXPECT_LE(d.largest, kLvgl8To9Tolerance)
            << "LVGL " << version << " differs from " << kLvgl8 << " in " << d.count << " pixels, total " << d.total
            << "\n  " << eight.pngPath << "\n  " << nine.pngPath;
        std::printf("LVGL %s vs %s, %s: %lld pixels differ, largest %d, total %lld\n", version.c_str(),
                    kLvgl8.c_str(), c.name.c_str(), d.count, d.largest, d.total);
    }
}

std::vector<FontCase> fontCases() {
    return {
        {"DejaVuAscii23_4bpp", GS_DEJAVU_SANS, true, kLatinLine, 23, 4},
        {"DejaVuAscii24_4bpp", GS_DEJAVU_SANS, true, kLatinLine, 24, 4},
        {"DejaVuAscii23_1bpp", GS_DEJAVU_SANS, true, kLatinLine, 23, 1},
        {"DroidHan16_4bpp", GS_DROID_FALLBACK, false, kHanLine, 16, 4},
        {"DroidHan24_4bpp", GS_DROID_FALLBACK, false, kHanLine, 24, 4},
        {"DroidHan16_8bpp", GS_DROID_FALLBACK, false, kHanLine, 16, 8},
        {"DejaVuAscii24_4bpp_FontMetrics", GS_DEJAVU_SANS, true, kLatinLine, 24, 4, "--metrics font --kerning none"},
        {"DroidHan24_4bpp_FontMetrics", GS_DROID_FALLBACK, false, kHanLine, 24, 4, "--metrics font"},
        {"DejaVuDroidMixed16_4bpp", GS_DEJAVU_SANS, false, kMixedLine, 16, 4,
         "--fallback " + shellQuote(GS_DROID_FALLBACK)},
        {"DejaVuDroidMixed16_4bpp_FontMetrics", GS_DEJAVU_SANS, false, kMixedLine, 16, 4,
         "--metrics font --kerning none --fallback " + shellQuote(GS_DROID_FALLBACK)},
    };
}

std::vector<DrawCase> drawCases() {
    std::vector<DrawCase> cases;
    for (const FontCase& font : fontCases())
        for (const std::string& version : kLvglVersions) cases.push_back({font, version});
    return cases;
}

// An 8 bpp font laid out for LVGL 9.3 and later to read in place (9.5's
// software renderer blends its stored rows straight from the array) draws the
// same picture as the plain font, and LVGL 8 and 9.2 draw it as the plain font too.
class RealLvglAligned : public testing::TestWithParam<DrawCase> {};

TEST_P(RealLvglAligned, DrawsAsThePlainFont) {
    const DrawCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.font.line);
    std::string log;
    GeneratedFont plain = convert(c.font, kForms[0], dir, log);
    ASSERT_FALSE(plain.source.empty()) << "glyphsmith failed:\n" << log;
    LabelDrawing reference = drawLabel(c.version, plain, dir.file("line.txt"), dir.path,
                                       c.font.name + "_Plain_" + versionName(c.version));
    ASSERT_TRUE(reference.drawn) << reference.log;
    for (const Form& aligned : {Form{"Stride16Align16", "-c --stride 16 --align 16", false},
                                Form{"Stride4Align1", "-c --stride 4 --align 1", false},
                                Form{"Stride1Align64", "-c --stride 1 --align 64", false}}) {
        GeneratedFont font = convert(c.font, aligned, dir, log);
        ASSERT_FALSE(font.source.empty()) << aligned.name << ": glyphsmith failed:\n" << log;
        LabelDrawing drawing = drawLabel(c.version, font, dir.file("line.txt"), dir.path,
                                         c.font.name + "_" + aligned.name + "_" + versionName(c.version));
        ASSERT_TRUE(drawing.drawn) << aligned.name << ":\n" << drawing.log;
        EXPECT_EQ(containerFaults(drawing), "") << aligned.name << "\n" << describe(drawing);
        EXPECT_EQ(drawing.picture.width, reference.picture.width) << aligned.name;
        EXPECT_EQ(drawing.picture.height, reference.picture.height) << aligned.name;
        PictureDifference d = differenceOf(reference.picture, drawing.picture, 0, 0);
        EXPECT_EQ(d.count, 0) << aligned.name << " draws " << d.count << " pixels unlike the plain font (largest difference "
                              << d.largest << ")\n  " << reference.pngPath << "\n  " << drawing.pngPath;
    }
}

std::vector<DrawCase> alignedDrawCases() {
    std::vector<DrawCase> cases;
    for (const FontCase& font : {FontCase{"DejaVuAscii23_8bpp", GS_DEJAVU_SANS, true, kLatinLine, 23, 8},
                                 FontCase{"DroidHan16_8bpp", GS_DROID_FALLBACK, false, kHanLine, 16, 8},
                                 FontCase{"DejaVuDroidMixed24_8bpp", GS_DEJAVU_SANS, false, kMixedLine, 24, 8,
                                          "--fallback " + shellQuote(GS_DROID_FALLBACK)}})
        for (const std::string& version : kLvglVersions) cases.push_back({font, version});
    return cases;
}

// Writes `source` with every match of `pattern` replaced to `path`; returns
// how many matched, so a rewrite that no longer finds its text is seen.
long rewriteFont(const std::string& source, const std::string& pattern, const std::string& replacement,
                 const std::string& path) {
    std::string text = readFileBytes(source);
    std::regex re(pattern);
    long matches = std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
    writeFileBytes(path, std::regex_replace(text, re, replacement));
    return matches;
}

// The checks must see the faults they are there for. Two fonts rewritten from
// a correct -c font bring them back: a line box from the pixel size with the
// baseline at its bottom (descenders hang below it), and the box width as the
// advance (the letters close up, "!|" overlap).
TEST(RealLvglHarness, SeesALineBoxThatCutsDescendersAndAnAdvanceWithoutTheBearing) {
    std::vector<std::string> versions = builtLvglVersions();
    if (versions.empty()) GTEST_SKIP() << lvglMissingMessage(kLvgl8);
    const FontCase c = fontCases()[0];
    TempDir dir;
    writeFileBytes(dir.file("line.txt"), c.line);
    std::string log;
    GeneratedFont good = convert(c, kForms[0], dir, log);
    ASSERT_FALSE(good.source.empty()) << "glyphsmith failed:\n" << log;
    GeneratedFont cut = good, narrow = good;
    cut.source = dir.file("cut_line_box.c");
    narrow.source = dir.file("narrow_advance.c");
    ASSERT_EQ(rewriteFont(good.source, "\\.base_line = [0-9]+,", ".base_line = 0,", cut.source), 1);
    ASSERT_EQ(rewriteFont(cut.source, "\\.line_height = [0-9]+,", ".line_height = " + std::to_string(c.size) + ",",
                          cut.source), 1);
    ASSERT_EQ(rewriteFont(good.source, "\\.adv_w = [0-9]+, \\.box_h = ([0-9]+), \\.box_w = ([0-9]+),",
                          ".adv_w = $2, .box_h = $1, .box_w = $2,", narrow.source), 95);
    for (const std::string& version : versions) {
        std::string suffix = "_" + versionName(version);
        LabelDrawing right = drawLabel(version, good, dir.file("line.txt"), dir.path, "Harness_Correct" + suffix);
        LabelDrawing cutDrawing = drawLabel(version, cut, dir.file("line.txt"), dir.path, "Harness_CutLineBox" + suffix);
        LabelDrawing narrowDrawing =
            drawLabel(version, narrow, dir.file("line.txt"), dir.path, "Harness_NarrowAdvance" + suffix);
        ASSERT_TRUE(right.drawn && cutDrawing.drawn && narrowDrawing.drawn)
            << right.log << cutDrawing.log << narrowDrawing.log;
        EXPECT_EQ(containerFaults(right), "") << describe(right);
        std::string faults = containerFaults(cutDrawing);
        EXPECT_NE(faults.find("ink clipped by the container"), std::string::npos) << faults << describe(cutDrawing);
        EXPECT_NE(faults.find("outside the container"), std::string::npos) << faults;
        EXPECT_LT(narrowDrawing.picture.width, right.picture.width) << "LVGL " << version;
        EXPECT_GT(differenceOf(right.picture, narrowDrawing.picture, 0, 0).count, 0) << "LVGL " << version;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglForms, testing::ValuesIn(drawCases()),
                         [](const auto& info) { return info.param.font.name + "_" + versionName(info.param.version); });
INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglAligned, testing::ValuesIn(alignedDrawCases()),
                         [](const auto& info) { return info.param.font.name + "_" + versionName(info.param.version); });
INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglVersions, testing::ValuesIn(fontCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
