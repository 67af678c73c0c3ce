// Fonts written with --binfont, loaded at run time by real LVGL's own loader
// (lv_font_load in 8.3, lv_binfont_create in 9.x) through a file-system
// driver of the test program (tests/real_lvgl/loaded_binfont.c), checked
// letter by letter against FreeType by check_real_font.c and drawn by
// draw_label.c beside the same letters converted with -c.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "charset/builtin_sets.h"
#include "label_drawing.h"
#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

// Converts two sets of letters, ASCII and common Han, into binary fonts and tests them in three
// ways. The load tests build a checker with the run-time loader, compare the letters with FreeType
// and read the loader's read and heap figures from stderr. The compression tests look only at the
// files written. The drawing tests draw one line with the array font and with the loaded font and
// compare the pictures. The loader learns the font's path from GS_BINFONT, which must be set when
// the built program runs.
const std::string kTool = GS_GLYPHSMITH;
const std::string kSource = GS_SOURCE_DIR;
const std::string kRealLvgl = kSource + "/tests/real_lvgl";
const std::string kLoadedObject = "(*loaded_binfont())";
// An upper bound on the file reads of one load, applied to the Han font only; the figure itself is
// printed for each load checked.
constexpr long kMostReadsForCommonHan = 50000;
constexpr double kLargestCompressedShare = 0.87;

// The letters of one conversion, all at 16 pixels.
struct Letters {
    std::string name;
    std::string font;
    std::string option;  // the built-in set
    std::string codes;   // one decimal code a line, as check_real_font reads them
};

// Both ends are included: 0x20 to 0x7E gives 95 lines. Each code ends in a newline, which the load
// test counts to know how many glyphs to expect. The last code must be below the largest uint32_t,
// or the loop would never end.
std::string codeLines(uint32_t first, uint32_t last) {
    std::string text;
    for (uint32_t code = first; code <= last; ++code) text += std::to_string(code) + "\n";
    return text;
}

std::string commonHanCodes() {
    std::string text;
    const std::string_view han = glyphsmith::CommonHanText;
    // Steps three bytes at a time without looking at the lead byte, so the set must hold
    // three-byte UTF-8 letters only; a single ASCII byte would shift all that follow. E6 B1 89
    // gives 0x6000 | 0xC40 | 0x09 = 0x6C49, the letter 汉.
    for (size_t i = 0; i + 2 < han.size(); i += 3) {
        uint32_t code = (static_cast<unsigned char>(han[i]) & 0x0Fu) << 12 |
                        (static_cast<unsigned char>(han[i + 1]) & 0x3Fu) << 6 |
                        (static_cast<unsigned char>(han[i + 2]) & 0x3Fu);
        text += std::to_string(code) + "\n";
    }
    return text;
}

Letters ascii() { return {"Ascii", GS_DEJAVU_SANS, "--ascii", codeLines(0x20, 0x7E)}; }
Letters commonHan() { return {"CommonHan", GS_DROID_FALLBACK, "--zHanCom", commonHanCodes()}; }

// The base has no extension, as the tool adds .c or .fnt by the form asked for in the extra
// options. Those options and the set's option go in unquoted so that the shell splits them into
// words; only the paths are quoted.
CommandResult convert(const Letters& letters, int bpp, const std::string& more, const std::string& base) {
    return runCommand(shellQuote(kTool) + " -t " + shellQuote(letters.font) + " " + letters.option +
                      " --size 16 --bpp " + std::to_string(bpp) + " " + more + " -o " + shellQuote(base));
}

// "binfont: R lv_fs_read calls, H heap bytes" of loaded_binfont.c; -1 each when missing.
struct LoadFigures {
    long reads = -1;
    long heap = -1;
};

LoadFigures loadFiguresOf(const std::string& err) {
    std::smatch match;
    // A search, not a full match, because the line may stand among other messages on stderr.
    if (!std::regex_search(err, match, std::regex("binfont: ([0-9]+) lv_fs_read calls, ([0-9]+) heap bytes")))
        return {};
    return {std::stol(match[1].str()), std::stol(match[2].str())};
}

struct LoadCase {
    std::string version;
    Letters letters;
    int bpp;
    bool compress;
};

// Version, letters, depth and compression all go into the name, since GoogleTest needs each case's
// name to be unique.
std::string caseName(const LoadCase& c) {
    std::string version = versionInName(c.version);
    return c.letters.name + std::to_string(c.bpp) + "bpp" + (c.compress ? "Compressed" : "") + "_" + version;
}

void PrintTo(const LoadCase& c, std::ostream* out) { *out << caseName(c); }

// Twelve cases a version: two sets at four depths plain, and two sets at two depths compressed.
std::vector<LoadCase> loadCases() {
    std::vector<LoadCase> cases;
    for (const std::string& version : kLvglVersions) {
        for (int bpp : {1, 2, 4, 8}) {
            for (const Letters& letters : {ascii(), commonHan()}) cases.push_back({version, letters, bpp, false});
        }
        for (int bpp : {2, 4}) {  // the depths LVGL 9 decodes compressed
            for (const Letters& letters : {ascii(), commonHan()}) cases.push_back({version, letters, bpp, true});
        }
    }
    return cases;
}

class BinfontLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(BinfontLoads, EveryLetterAsFreeTypeDrawsIt) {
    const LoadCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    CommandResult converted = convert(c.letters, c.bpp, c.compress ? "--binfont --compress" : "--binfont",
                                      dir.file("font"));
    // This one is a refusal to be tested, not a font to load: the tool must fail, name the limit
    // and leave no .fnt behind. The return ends the case before the general check for exit status
    // 0.
    if (c.letters.name == "CommonHan" && c.bpp == 8) {
        // 16 px at 8 bpp: about 1.5 MB of bitmaps, beyond LVGL's 20-bit bitmap_index.
        EXPECT_EQ(converted.exitStatus, 1) << converted.err;
        EXPECT_NE(converted.err.find("beyond LVGL's 20-bit limit of 1,048,575"), std::string::npos) << converted.err;
        EXPECT_FALSE(fileExists(dir.file("font.fnt")));
        return;
    }
    ASSERT_EQ(converted.exitStatus, 0) << converted.out << converted.err;
    EXPECT_FALSE(fileExists(dir.file("font.c")));
    // The skip stands after the conversion checks, so the tool's own output is still tested for
    // this version and only the build and load are left out.
    if (c.version == "9.2.2" && c.bpp == 8)
        GTEST_SKIP() << "LVGL 9.2.2's lv_font_fmt_txt unpacks no 8 bpp bitmap (9.5.0 does): no loaded font draws there";
    writeFileBytes(dir.file("codes.txt"), c.letters.codes);
    CommandResult built = buildWithLvgl(c.version, dir.file("check"),
                                        {kRealLvgl + "/check_real_font.c", kSource + "/tests/lvgl/font_check_common.c",
                                         kSource + "/tests/lvgl/glyph_reference.c", kSource + "/tests/lvgl/bin_source.c",
                                         kRealLvgl + "/loaded_binfont.c"},
                                        "-DFONT_OBJECT=" + kLoadedObject);
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    // The assignment in front of the command sets GS_BINFONT for this one run only, so nothing has
    // to be unset afterwards.
    CommandResult checked = runCommand("GS_BINFONT=" + shellQuote(dir.file("font.fnt")) + " " +
                                       shellQuote(dir.file("check")) + " --lvgl-lookup --trimmed " + shellQuote(c.letters.font) +
                                       " 16 " + std::to_string(c.bpp) + " " + shellQuote(dir.file("codes.txt")));
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
    long expected = static_cast<long>(std::count(c.letters.codes.begin(), c.letters.codes.end(), '\n'));
    EXPECT_NE(checked.out.find("checked " + std::to_string(expected) + " glyphs, 0 mismatches"), std::string::npos)
        << checked.out;
    LoadFigures load = loadFiguresOf(checked.err);
    // A missing figures line leaves reads at -1 and fails here, before the upper bound below,
    // which -1 would pass.
    ASSERT_GE(load.reads, 0) << checked.err;
    std::printf("[ figures  ] LVGL %s, %s %d bpp%s: %ld lv_fs_read calls at load, %ld bytes of heap\n",
                c.version.c_str(), c.letters.name.c_str(), c.bpp, c.compress ? " compressed" : "", load.reads,
                load.heap);
    // Reached at 1, 2 and 4 bpp only, since the 8 bpp Han case has already returned.
    if (c.letters.name == "CommonHan") {
        EXPECT_LE(load.reads, kMostReadsForCommonHan);
    }
}

INSTANTIATE_TEST_SUITE_P(RealLvgl, BinfontLoads, testing::ValuesIn(loadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return caseName(info.param); });

// LVGL's own compression holds GB 2312 at 16 px 4 bpp in at most 0.87 of the plain file (both
// without empty edges, which leaves less for the compression to find than before).
TEST(BinfontCompression, CommonHanShrinks) {
    TempDir dir;
    ASSERT_EQ(convert(commonHan(), 4, "--binfont", dir.file("plain")).exitStatus, 0);
    CommandResult packed = convert(commonHan(), 4, "--binfont --compress", dir.file("packed"));
    ASSERT_EQ(packed.exitStatus, 0) << packed.err;
    // Whole files are compared, tables as well as bitmaps: 870 bytes against 1000 would be 0.87
    // and still pass.
    double share = static_cast<double>(readFileBytes(dir.file("packed.fnt")).size()) /
                   static_cast<double>(readFileBytes(dir.file("plain.fnt")).size());
    std::printf("[ figures  ] GB 2312 16 px 4 bpp: the compressed .fnt is %.4f of the plain one\n", share);
    EXPECT_LE(share, kLargestCompressedShare);
}

// At 1 and 8 bpp LVGL 9 decodes no compressed glyph: --compress stores them plain and says so.
TEST(BinfontCompression, StoredPlainWhereLvglCannotDecode) {
    TempDir dir;
    ASSERT_EQ(convert(ascii(), 8, "--binfont", dir.file("plain")).exitStatus, 0);
    CommandResult packed = convert(ascii(), 8, "--binfont --compress", dir.file("packed"));
    ASSERT_EQ(packed.exitStatus, 0) << packed.err;
    EXPECT_NE(packed.err.find("LVGL decodes its compressed fonts at 2 and 4 bpp only"), std::string::npos) << packed.err;
    // Byte for byte the same, so asking for compression may leave no trace in the file, not even
    // in its header.
    EXPECT_EQ(readFileBytes(dir.file("packed.fnt")), readFileBytes(dir.file("plain.fnt")));
}

// The line may use only letters of its set, as both fonts are converted from that set alone.
struct DrawCase {
    std::string name;
    Letters letters;
    std::string line;
    bool compress;
};

void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class BinfontDraws : public testing::TestWithParam<DrawCase> {};

// A label drawn with the loaded font is the picture the -c font of the same letters draws.
TEST_P(BinfontDraws, AsTheArrayFontDoes) {
    const DrawCase& c = GetParam();
    for (const std::string& version : kLvglVersions) {
        // Passes over just this version; GTEST_SKIP would return from the test and leave the later
        // versions undrawn.
        if (!isLvglBuilt(version)) continue;
        SCOPED_TRACE("LVGL " + version);
        TempDir dir;
        writeFileBytes(dir.file("line.txt"), c.line);
        // The base name matters: the array drawing below names its font object array_font to match
        // it.
        ASSERT_EQ(convert(c.letters, 4, "-c", dir.file("array_font")).exitStatus, 0);
        CommandResult converted =
            convert(c.letters, 4, c.compress ? "--binfont --compress" : "--binfont", dir.file("loaded"));
        ASSERT_EQ(converted.exitStatus, 0) << converted.err;
        // Case, version and the suffix _c or _fnt keep the drawings apart, so both pictures can be
        // named in a failure message.
        std::string tag = "Binfont" + c.name + "_" + version;
        LabelDrawing array =
            drawLabel(version, {dir.file("array_font.c"), "", "array_font"}, dir.file("line.txt"), dir.path, tag + "_c");
        ASSERT_TRUE(array.drawn) << array.log;
        // drawLabel has no parameter for the loaded font's path, so it goes through this process's
        // environment, which the commands it runs inherit. It is unset before the assertion that
        // follows, because a failed ASSERT returns at once and would leave the path set for later
        // tests.
        setenv("GS_BINFONT", dir.file("loaded.fnt").c_str(), 1);
        LabelDrawing loaded = drawLabel(version, {kRealLvgl + "/loaded_binfont.c", "", kLoadedObject},
                                        dir.file("line.txt"), dir.path, tag + "_fnt");
        unsetenv("GS_BINFONT");
        ASSERT_TRUE(loaded.drawn) << loaded.log;
        PictureDifference difference = differenceOf(array.picture, loaded.picture, 0, 0);
        EXPECT_EQ(difference.count, 0) << "largest " << difference.largest << "; " << array.pngPath << " and "
                                       << loaded.pngPath;
        // Two blank pictures would also be equal, so the loaded font must be seen to have drawn
        // ink.
        EXPECT_GT(loaded.figure("ink_band_a"), 0);
    }
}

// The two Han cases share a line and differ only in compression, so a failure of the second alone
// points to the compressed glyphs. The names become part of the test names and must be plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(RealLvgl, BinfontDraws,
                         testing::Values(DrawCase{"Latin", ascii(), "gjpqy_ Ag!|", false},
                                         DrawCase{"Han", commonHan(), "汉字字体测试你好中文", false},
                                         DrawCase{"HanCompressed", commonHan(), "汉字字体测试你好中文", true}),
                         [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

}  // namespace
