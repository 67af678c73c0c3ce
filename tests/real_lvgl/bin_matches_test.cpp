#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "real_lvgl_support.h"
#include "test_support.h"

// A stub written with --read-function knows the .bin it was written with:
// OBJECT_bin_matches() (tests/real_lvgl/bin_matches.c asks it, through real
// LVGL's build) is true for that .bin and false for a .bin written again with
// other letters, a truncated one and one with a changed byte.

namespace {

const std::string kSource = GS_SOURCE_DIR;

struct BinMatch {
    std::string version;
    std::string form;  // glyphsmith's form options
};

void PrintTo(const BinMatch& c, std::ostream* out) { *out << "LVGL " << c.version << ", " << c.form; }

// The figure of a line "NAME: N" of the program's output, -1 when there is none.
long figure(const std::string& out, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(out, match, std::regex("(^|\n)" + name + ": ([0-9]+)\n"))) return -1;
    return std::stol(match[2].str());
}

CommandResult convert(const BinMatch& c, const std::string& letters, const std::string& base) {
    return runCommand(shellQuote(GS_GLYPHSMITH) + " -t " + shellQuote(GS_DEJAVU_SANS) + " -r " + letters +
                      " --size 20 --bpp 4 " + c.form + " --read-function harness_read_bin -o " + shellQuote(base));
}

class RealLvglBinMatches : public testing::TestWithParam<BinMatch> {};

TEST_P(RealLvglBinMatches, OnlyTheBinTheStubWasWrittenWith) {
    const BinMatch& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    CommandResult first = convert(c, "0x41-0x5A", dir.file("font"));
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    std::string stub = readFileBytes(dir.file("font.c"));
    std::string bin = readFileBytes(dir.file("font.bin"));
    std::smatch buffer;
    ASSERT_TRUE(std::regex_search(stub, buffer, std::regex(R"(\nstatic uint8_t __g_font_buf\[([0-9]+)\];\n)")));
    writeFileBytes(dir.file("stub.c"), stub);
    CommandResult build = buildWithLvgl(c.version, dir.file("bin_matches"),
                                        {dir.file("stub.c"), kSource + "/tests/real_lvgl/bin_matches.c"},
                                        "-DFONT_OBJECT=font -DGS_READ_BUFFER_BYTES=" + buffer[1].str());
    ASSERT_EQ(build.exitStatus, 0) << build.err;

    // the font written again over the same files, with digits and signs before the letters: the old
    // stub's .bin is gone. (At level 1, letters added only after the last one would leave the old
    // bytes first, and the old stub would read them rightly: a match there is no stale .bin.)
    CommandResult again = convert(c, "0x30-0x5A", dir.file("font"));
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    std::string regenerated = readFileBytes(dir.file("font.bin"));
    ASSERT_NE(regenerated, bin);
    std::string flipped = bin;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x04);

    struct Image {
        const char* what;
        std::string bytes;
        bool matches;
    } images[] = {
        {"the .bin it was written with", bin, true},
        {"the .bin written again with other letters", regenerated, false},
        {"the .bin without its last byte", bin.substr(0, bin.size() - 1), false},
        {"the .bin cut in half", bin.substr(0, bin.size() / 2), false},
        {"the .bin with one bit changed", flipped, false},
        {"the .bin with erased flash after it (its end cannot be seen)", bin + std::string(64, '\xFF'), true},
    };
    for (const Image& image : images) {
        SCOPED_TRACE(image.what);
        writeFileBytes(dir.file("flash.bin"), image.bytes);
        CommandResult run = runCommand(shellQuote(dir.file("bin_matches")) + " " + shellQuote(dir.file("flash.bin")));
        ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(figure(run.out, "matches"), image.matches ? 1 : 0) << run.out;
        // every byte of the recorded size read once, in pieces of the stub's buffer, nothing past it
        EXPECT_EQ(figure(run.out, "bytes read"), static_cast<long>(bin.size())) << run.out;
        EXPECT_EQ(figure(run.out, "read end"), static_cast<long>(bin.size())) << run.out;
        long pieces = (static_cast<long>(bin.size()) + std::stol(buffer[1].str()) - 1) / std::stol(buffer[1].str());
        EXPECT_EQ(figure(run.out, "reads"), pieces) << run.out;
    }
}

std::vector<BinMatch> binMatches() {
    std::vector<BinMatch> cases;
    for (const std::string& version : kLvglVersions)
        for (const char* form : {"-b --level 0", "-b --level 1", "-b --level 0 --compress", "-b --level 1 --compress"})
            cases.push_back({version, form});
    return cases;
}

std::string caseName(const testing::TestParamInfo<BinMatch>& info) {
    std::string name = "Lvgl" + info.param.version + "_" + info.param.form;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Stubs, RealLvglBinMatches, testing::ValuesIn(binMatches()), caseName);

}  // namespace
