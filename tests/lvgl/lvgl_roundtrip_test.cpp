/*
 * Converts fonts with the glyphsmith command-line tool and has a shell checker compare the result
 * with what FreeType renders. A table of cases names the font, letters, size, depth and output
 * form; for each one the parameterized test runs the tool in a temporary directory, checks its
 * printed summary, then hands the checker the generated C source, the list of expected codes and,
 * for the binary forms, the .bin. The letters are worked out twice, once as options for the tool
 * and once as code points for the checker, and the two must describe the same set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/builtin_sets.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kCheck = std::string(GS_SOURCE_DIR) + "/tests/lvgl/check_generated_font.sh";
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kDroid = GS_DROID_FALLBACK;

// Code points of a UTF-8 text of one- and three-byte letters.
std::vector<uint32_t> codesOf(std::string_view text) {
    // Any lead byte from 0x80 up is taken as the start of a three-byte sequence, so two- and
    // four-byte letters would decode wrongly, and a text cut inside a sequence would be read past
    // its end. The bytes E4 B8 80 give 4 << 12 | 0x38 << 6 | 0 = 0x4E00.
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            codes.push_back(lead);
            i += 1;
        } else {
            codes.push_back((lead & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F));
            i += 3;
        }
    }
    return codes;
}

// The reverse of codesOf for one three-byte letter, valid for codes 0x800 to 0xFFFF: 0x4E00
// becomes E4 B8 80. A smaller code would give an overlong sequence, a larger one would spill out
// of the lead byte.
std::string utf8Of(uint32_t code) {
    std::string out;
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// A few hundred Han letters from the start of the unified block.
std::string hanSample() {
    // 300 letters, U+4E00 to U+4F2B, hence 900 bytes of UTF-8.
    std::string text;
    for (uint32_t code = 0x4E00; code < 0x4E00 + 300; ++code) text += utf8Of(code);
    return text;
}

// One row of the case table, filled by position: the last two members have defaults, so plain
// cases stop after the level.
struct RoundTrip {
    std::string name;
    std::string font;
    std::string letters;  // the -i text, empty for --ascii, "zHanCom" for the common set
    int size;
    int bpp;
    int level;  // -1 for -c
    std::string options = "";       // more options of the conversion
    std::string harnessFlags = "";  // compiler flags for the checker and the font
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// object's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

// Besides returning the option, this writes letters.txt when the case carries its own text, so the
// directory must outlive the conversion that reads it.
std::string letterOptions(const RoundTrip& c, const TempDir& dir) {
    if (c.letters.empty()) return "--ascii";
    if (c.letters == "zHanCom") return "--zHanCom";
    writeFileBytes(dir.file("letters.txt"), c.letters);
    return "-i " + shellQuote(dir.file("letters.txt"));
}

// Takes the same branches as letterOptions; a new special value of letters has to be added to
// both, or the tool and the checker work on different sets.
std::vector<uint32_t> expectedCodes(const RoundTrip& c) {
    if (c.letters.empty()) return codesOf(AsciiSetText);
    if (c.letters == "zHanCom") return codesOf(CommonHanText);
    return codesOf(c.letters);
}

// One decimal code per line, in the order given, with a newline after the last one too.
std::string codeFile(const std::vector<uint32_t>& codes) {
    std::string text;
    for (uint32_t code : codes) text += std::to_string(code) + "\n";
    return text;
}

class LvglRoundTrip : public testing::TestWithParam<RoundTrip> {};

// The conversion comes first because the checker needs its files; a failed conversion ends the
// test there, while later mismatches are collected so that one run shows them together.
TEST_P(LvglRoundTrip, EveryGlyphDrawsAsFreeTypeRendersIt) {
    const RoundTrip& c = GetParam();
    TempDir dir;
    std::string kind = c.level < 0 ? "-c" : "-b --level " + std::to_string(c.level);
    CommandResult conversion = runCommand(shellQuote(kTool) + " -t " + shellQuote(c.font) + " " + letterOptions(c, dir) +
                                          " --size " + std::to_string(c.size) + " --bpp " + std::to_string(c.bpp) +
                                          " " + kind + " " + c.options + " -o " + shellQuote(dir.file("roundtrip")));
    ASSERT_EQ(conversion.exitStatus, 0) << conversion.out << conversion.err;
    std::vector<uint32_t> codes = expectedCodes(c);
    writeFileBytes(dir.file("codes.txt"), codeFile(codes));

    // The tool's own count must equal the expected list's size, so a letter dropped or added in
    // conversion shows up even before glyphs are compared.
    std::string letterCount = std::to_string(codes.size());
    EXPECT_NE(conversion.out.find("final letterNum:" + letterCount + "\n"), std::string::npos) << conversion.out;
    EXPECT_NE(conversion.out.find("[**************************************************][100%]\n"),
              std::string::npos);

    std::string command = shellQuote(kCheck) + " " + shellQuote(dir.file("roundtrip.c")) + " roundtrip " + shellQuote(c.font) +
                          " " + std::to_string(c.size) + " " + std::to_string(c.bpp) + " " +
                          shellQuote(dir.file("codes.txt")) + " bearing-plus-width";
    if (c.level >= 0) command += " " + shellQuote(dir.file("roundtrip.bin"));
    // Variables go in front of the command so that the shell sets them for this checker run alone.
    // The flags are quoted because they may hold several words separated by spaces.
    if (!c.harnessFlags.empty()) command = "GS_HARNESS_CFLAGS=" + shellQuote(c.harnessFlags) + " " + command;
    // a compressed or trimmed font stores each glyph without its empty edges
    if (c.options.find("--compress") != std::string::npos || c.options.find("--trim") != std::string::npos)
        command = "GS_CHECK_OPTIONS=--trimmed " + command;
    CommandResult check = runCommand(command);
    // The exit status alone would not show that the checker went through the whole list, so the
    // summary must also name the full letter count.
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("checked " + letterCount + " glyphs, 0 mismatches"), std::string::npos) << check.out;
}

std::vector<RoundTrip> roundTrips() {
    std::vector<RoundTrip> cases;
    // Indexed by the depth itself, so depthNames[4] is "4bpp"; the empty entries stand at depths
    // no case uses.
    const char* depthNames[] = {"", "1bpp", "2bpp", "", "4bpp", "", "", "", "8bpp"};
    for (int bpp : {1, 2, 4, 8}) {
        std::string depth = depthNames[bpp];
        cases.push_back({"ArrayDejaVuAscii_" + depth, kDejaVu, "", 24, bpp, -1});
        cases.push_back({"ArrayDroidHan_" + depth, kDroid, hanSample(), 16, bpp, -1});
        for (int level : {0, 1}) {
            std::string prefix = "BinLevel" + std::to_string(level);
            cases.push_back({prefix + "DejaVuAscii_" + depth, kDejaVu, "", 24, bpp, level});
            cases.push_back({prefix + "DroidCommonHan_" + depth, kDroid, "zHanCom", 16, bpp, level});
        }
    }
    // The level-0 descriptor cache: none, one entry (every other letter
    // collides), a size that is no power of two.
    cases.push_back({"BinLevel0DejaVuAscii_4bpp_NoCache", kDejaVu, "", 24, 4, 0, "--cache 0"});
    cases.push_back({"BinLevel0DejaVuAscii_2bpp_OneEntryCache", kDejaVu, "", 24, 2, 0, "--cache 1"});
    cases.push_back({"BinLevel0DroidCommonHan_4bpp_SevenEntryCache", kDroid, "zHanCom", 16, 4, 0, "--cache 7"});
    // A device buffer at an odd address: no load wider than a byte may go through it.
    const std::string strict = "-fsanitize=alignment,undefined -fno-sanitize-recover=all -DGS_SERVE_ODD_ADDRESSES";
    for (int bpp : {1, 4}) {
        std::string depth = depthNames[bpp];
        // The empty string fills the options member so that the strict flags land in harnessFlags.
        cases.push_back({"BinLevel0DejaVuAsciiOddBuffer_" + depth, kDejaVu, "", 24, bpp, 0, "", strict});
        cases.push_back({"BinLevel0DejaVuAsciiOddBufferNoCache_" + depth, kDejaVu, "", 24, bpp, 0, "--cache 0", strict});
        cases.push_back({"BinLevel1DejaVuAsciiOddBuffer_" + depth, kDejaVu, "", 24, bpp, 1, "", strict});
    }
    // --compress: every form and depth, and the stub reading through a buffer at an odd address
    const std::string compressed = "-DGS_COMPRESSED_FONT";
    for (int bpp : {1, 2, 4, 8}) {
        std::string depth = depthNames[bpp];
        // The option and the compiler flag go together: --compress changes the conversion and,
        // found in the options text by the test, makes the checker expect trimmed boxes, while the
        // define reaches the checker's build.
        cases.push_back({"ArrayDejaVuAscii_" + depth + "_Compressed", kDejaVu, "", 24, bpp, -1, "--compress", compressed});
        cases.push_back({"BinLevel0DroidHan_" + depth + "_Compressed", kDroid, hanSample(), 16, bpp, 0, "--compress",
                         compressed});
        cases.push_back({"BinLevel1DroidHan_" + depth + "_Compressed", kDroid, hanSample(), 16, bpp, 1, "--compress",
                         compressed});
    }
    for (int level : {0, 1})
        cases.push_back({"BinLevel" + std::to_string(level) + "DejaVuAsciiOddBuffer_4bpp_Compressed", kDejaVu, "", 24, 4,
                         level, "--compress", strict + " " + compressed});
    // --trim: every form and depth, each glyph's rows ending inside a byte where its width says
    for (int bpp : {1, 2, 4, 8}) {
        // These cases need no define: --trim in the options is enough for the test to pass
        // --trimmed to the checker.
        std::string depth = depthNames[bpp];
        cases.push_back({"ArrayDroidHan_" + depth + "_Trimmed", kDroid, hanSample(), 16, bpp, -1, "--trim"});
        cases.push_back({"BinLevel0DejaVuAscii_" + depth + "_Trimmed", kDejaVu, "", 24, bpp, 0, "--trim"});
        cases.push_back({"BinLevel1DroidHan_" + depth + "_Trimmed", kDroid, hanSample(), 16, bpp, 1, "--trim"});
    }
    cases.push_back({"BinLevel0DejaVuAsciiOddBuffer_4bpp_Trimmed", kDejaVu, "", 24, 4, 0, "--trim", strict});
    return cases;
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, LvglRoundTrip, testing::ValuesIn(roundTrips()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
