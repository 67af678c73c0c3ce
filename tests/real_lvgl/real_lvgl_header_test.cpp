// --header: a source that includes only the generated NAME.h compiles against
// real LVGL with -Wall -Wextra -Werror, and linked with the generated font it
// finds a letter, sees the .bin's size and CRC-32 (as Python's zlib gives
// them) and, with --read-function, calls NAME_bin_matches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

// Generates a font with its header, then compiles two small C sources written by the test: one
// that includes only that header, and a firmware with main around it. The first must pass a strict
// compile on its own before both are linked with LVGL and the font. Its use_font returns failures
// as bits, which main prints and turns into the exit status. The expected size and CRC are worked
// out from the .bin itself and reach the C code as macros, so the header is checked against the
// file and not against itself.
const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";

// readFunction has meaning only together with bin, because the program gets the .bin's path only
// when bin is set. Both flags must agree with the options in form.
struct HeaderCase {
    std::string name;
    std::string form;
    bool bin;
    bool readFunction;
    std::string version;
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

// The user's source: NAME.h and nothing else.
std::string userSource(const std::string& object) {
    // The object name becomes part of C symbols and macros, so it must be a valid identifier. Each
    // check has its own bit: a result of 5 means the letter lookup (1) and the bin_matches call
    // (4) failed while size and CRC (2) held. The two #ifdef blocks vanish unless the test passes
    // their macros, which leaves array forms with the lookup alone.
    return "#include \"" + object + ".h\"\n\n"
           "int use_font(void)\n{\n"
           "    lv_font_glyph_dsc_t dsc;\n"
           "    int faults = 0;\n"
           "    if (!lv_font_get_glyph_dsc(&" + object + ", &dsc, 'A', 0))\n        faults |= 1;\n"
           "#ifdef EXPECTED_BIN_SIZE\n"
           "    if (" + object + "_BIN_SIZE != EXPECTED_BIN_SIZE || " + object + "_BIN_CRC32 != EXPECTED_BIN_CRC)\n"
           "        faults |= 2;\n"
           "#endif\n"
           "#ifdef CALLS_BIN_MATCHES\n"
           "    if (!" + object + "_bin_matches())\n        faults |= 4;\n"
           "#endif\n"
           "    return faults;\n}\n";
}

// The firmware around it: LVGL started, the .bin in "flash" (a file), the read the stub calls.
const char kFirmware[] = R"C(#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "harness_input.h"

int use_font(void);
static char *flash;
static size_t flash_size;

void board_read(uint32_t offset, uint32_t size, uint8_t *buf)
{
    memset(buf, 0, size);
    if (offset < flash_size)
        memcpy(buf, flash + offset, size < flash_size - offset ? size : flash_size - offset);
}

int main(int argc, char **argv)
{
    int faults;
    if (argc > 2 && strcmp(argv[1], "-b") == 0 && harness_load_bin(argv[2], "firmware") == NULL)
        return 2;
    if (argc > 2 && strcmp(argv[1], "-r") == 0 && (flash = harness_read_file(argv[2], &flash_size)) == NULL)
        return 2;
    lv_init();
    faults = use_font();
    printf("faults %d\n", faults);
    return faults == 0 ? 0 : 1;
}
)C";

// Python prints 0x and eight zero-padded digits, so the first 10 characters are the whole number
// without the newline. A failed run gives an empty string, which the caller has to check before
// using it as a macro value.
std::string crc32Of(const std::string& path) {
    CommandResult run = runCommand("/usr/bin/python3 -c 'import sys, zlib; print(\"0x%08X\" % zlib.crc32(open(sys.argv[1], "
                                   "\"rb\").read()))' " + shellQuote(path));
    return run.exitStatus == 0 ? run.out.substr(0, 10) : "";
}

class RealLvglHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(RealLvglHeader, AloneDeclaresWhatTheFontOffers) {
    const HeaderCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    const std::string object = "declared_font";
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(GS_DEJAVU_SANS) + " --ascii --size 16 " +
                                   c.form + " --header -o " + shellQuote(dir.file(object)));
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    writeFileBytes(dir.file("user.c"), userSource(object));

    std::string flags = "-I " + dir.path;  // a temporary folder, no blank in its name
    if (c.bin) {
        long long size = static_cast<long long>(readFileBytes(dir.file(object + ".bin")).size());
        std::string crc = crc32Of(dir.file(object + ".bin"));
        ASSERT_FALSE(crc.empty());
        // These flags serve both the strict compile and the later build, so user.c makes the same
        // checks in each.
        flags += " -DEXPECTED_BIN_SIZE=" + std::to_string(size) + "u -DEXPECTED_BIN_CRC=" + crc + "u";
    }
    if (c.readFunction) flags += " -DCALLS_BIN_MATCHES";
    // Only user.c is compiled here, so an error points to the header or its use; the header's text
    // is printed with it.
    CommandResult strict = compileStrict(c.version, "cc", dir.file("user.c"), flags);
    ASSERT_EQ(strict.exitStatus, 0) << strict.err << readFileBytes(dir.file(object + ".h"));

    std::string font = dir.file(object + ".c");
    // With a read function the generated source is built as it stands, and board_read in the
    // firmware supplies the bytes. The other .bin forms go through the script first.
    if (c.bin && !c.readFunction) {
        std::string finished = dir.file("finished.c");
        CommandResult prepared = runCommand("sh " + shellQuote(kStandIns + "/prepare_bin_stub.sh") + " " +
                                            shellQuote(font) + " " + shellQuote(finished));
        ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
        font = finished;
    }
    writeFileBytes(dir.file("firmware.c"), kFirmware);
    std::string program = dir.file("firmware");
    // user.c is compiled a second time, now for linking. The added include path lets firmware.c
    // find harness_input.h.
    CommandResult built = buildWithLvgl(c.version, program,
                                        {dir.file("user.c"), dir.file("firmware.c"), kRealLvgl + "/harness_input.c",
                                         kStandIns + "/bin_source.c", font},
                                        flags + " -I " + kRealLvgl);
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    std::string command = shellQuote(program);
    // With -r the firmware keeps the file in memory for board_read, which fills anything past its
    // end with zeros; with -b it loads the file through harness_load_bin before lv_init. Array
    // forms pass no argument, so main skips both.
    if (c.bin) command += (c.readFunction ? " -r " : " -b ") + shellQuote(dir.file(object + ".bin"));
    CommandResult used = runCommand(command);
    EXPECT_EQ(used.exitStatus, 0) << used.out << used.err;
    // On failure the printed number tells which checks failed. If the .bin could not be loaded,
    // main returns 2 and prints nothing.
    EXPECT_EQ(used.out, "faults 0\n");
}

std::vector<HeaderCase> headerCases() {
    struct Form {
        const char* name;
        const char* options;
        bool bin;
        bool readFunction;
    };
    // The name after --read-function must match the function defined in kFirmware, or the program
    // does not link. The last form passes no --level and so runs at the tool's default.
    const Form forms[] = {{"Array", "-c", false, false},
                          {"BinLevel0", "-b --level 0", true, false},
                          {"BinLevel1ReadFunction", "-b --level 1 --read-function board_read", true, true},
                          {"BinLevel0ReadFunctionCompressed", "-b --read-function board_read --compress", true, true}};
    std::vector<HeaderCase> cases;
    // Every form is paired with every listed version; those not built are skipped when the test
    // runs, not left out here.
    for (const std::string& version : kLvglVersions)
        for (const Form& form : forms)
            cases.push_back({std::string(form.name) + "_Lvgl" + versionInName(version), form.options, form.bin,
                             form.readFunction, version});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, RealLvglHeader, testing::ValuesIn(headerCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
