#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "real_lvgl_support.h"
#include "test_support.h"

// Binary-form fonts whose .bin is damaged, as external flash gets: every code
// point asked of the stub through real LVGL, under AddressSanitizer, by
// tests/real_lvgl/damaged_flash.c. No read may pass a buffer and no request
// may be larger than the stub's buffer; a damaged letter is a missing one.

namespace {

const std::string kSource = GS_SOURCE_DIR;

struct DamagedFlash {
    std::string version;
    std::string form;  // glyphsmith's form options
    int bpp;
    bool compress;
};

void PrintTo(const DamagedFlash& c, std::ostream* out) {
    *out << "LVGL " << c.version << ", " << c.form << " --bpp " << c.bpp << (c.compress ? " --compress" : "");
}

std::vector<DamagedFlash> damagedFlashCases() {
    std::vector<DamagedFlash> cases;
    for (const std::string& version : kLvglVersions)
        for (const char* form : {"-b --level 0", "-b --level 0 --cache 0", "-b --level 1"})
            for (int bpp : {1, 4})
                for (bool compress : {false, true}) cases.push_back({version, form, bpp, compress});
    // the stub as generated with --read-function reads through the harness's function
    for (const std::string& version : kLvglVersions)
        for (const char* form : {"-b --level 0 --read-function harness_read_bin", "-b --level 1 --read-function harness_read_bin"})
            for (bool compress : {false, true}) cases.push_back({version, form, 4, compress});
    return cases;
}

std::string caseName(const testing::TestParamInfo<DamagedFlash>& info) {
    const DamagedFlash& c = info.param;
    std::string name = "Lvgl" + c.version + "_" + c.form + "_" + std::to_string(c.bpp) + "bpp" +
                       (c.compress ? "_compressed" : "");
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class RealLvglDamagedFlash : public testing::TestWithParam<DamagedFlash> {};

TEST_P(RealLvglDamagedFlash, NoReadPastABufferOnAnyDamage) {
    const DamagedFlash& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    // 0x20-0x17F as the damage was first found, with letters DejaVu Sans lacks (empty slots)
    CommandResult conversion =
        runCommand(shellQuote(GS_GLYPHSMITH) + " -t " + shellQuote(GS_DEJAVU_SANS) + " -r 0x20-0x17F --size 20 --bpp " +
                   std::to_string(c.bpp) + " " + c.form + (c.compress ? " --compress" : "") + " -o " +
                   shellQuote(dir.file("flash_font")));
    ASSERT_EQ(conversion.exitStatus, 0) << conversion.err;
    std::vector<std::string> sources = {dir.file("stub.c"), kSource + "/tests/real_lvgl/damaged_flash.c"};
    std::string flags = "-DFONT_OBJECT=flash_font -g -fsanitize=address -fno-omit-frame-pointer";
    if (c.form.find("--read-function") != std::string::npos) {
        std::smatch buffer;
        std::string stub = readFileBytes(dir.file("flash_font.c"));
        ASSERT_TRUE(std::regex_search(stub, buffer, std::regex(R"(\nstatic uint8_t __g_font_buf\[([0-9]+)\];\n)")));
        sources = {dir.file("flash_font.c"), kSource + "/tests/real_lvgl/damaged_flash.c",
                   kSource + "/tests/real_lvgl/read_function.c"};
        flags += " -DGS_READ_BUFFER_BYTES=" + buffer[1].str();
    } else {
        CommandResult prepared = runCommand("sh " + shellQuote(kSource + "/tests/lvgl/prepare_bin_stub.sh") + " " +
                                            shellQuote(dir.file("flash_font.c")) + " " + shellQuote(dir.file("stub.c")));
        ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
    }
    CommandResult build = buildWithLvgl(c.version, dir.file("damaged_flash"), sources, flags);
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    CommandResult run = runCommand("ASAN_OPTIONS=detect_leaks=0 " + shellQuote(dir.file("damaged_flash")) + " " +
                                   shellQuote(dir.file("flash_font.bin")));
    // DejaVu Sans has 319 of the 352 letters; the others are written as its missing-glyph shape
    EXPECT_NE(run.out.find("undamaged: 352 letters\n"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Stubs, RealLvglDamagedFlash, testing::ValuesIn(damagedFlashCases()), caseName);

}  // namespace
