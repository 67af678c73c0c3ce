#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "real_lvgl_support.h"
#include "test_support.h"

// Every kind of generated file compiles warning-free (-Wall -Wextra -Werror,
// -std=c99) against each real LVGL release, with the host's gcc and clang and
// with the Cortex-M0 cross compiler: a firmware with a strict build takes
// the files as they are. A -b stub without --read-function is first finished
// as its user would (tests/lvgl/prepare_bin_stub.sh); with it, it is compiled
// untouched. Compilers: gcc (Debian package gcc), clang (clang),
// arm-none-eabi-gcc (gcc-arm-none-eabi, with libnewlib-arm-none-eabi's headers).

namespace {

const std::string kSource = GS_SOURCE_DIR;

struct Compiler {
    std::string name;
    std::string command;
    std::string flags;
};

struct StrictCompile {
    std::string version;
    Compiler compiler;
};

void PrintTo(const StrictCompile& c, std::ostream* out) { *out << c.compiler.name << " LVGL " << c.version; }

// The forms and options of the generated files: one conversion each.
const std::vector<std::string>& conversions() {
    static const std::vector<std::string> options = [] {
        std::vector<std::string> v = {"-c", "-c --compress", "-c --metrics font --bpp 1"};
        for (const char* level : {"0", "1"})
            for (const char* compress : {"", " --compress"})
                for (const char* read : {"", " --read-function board_flash_read"})
                    v.push_back(std::string("-b --level ") + level + compress + read);
        v.push_back("-b --level 0 --cache 0 --metrics font --read-function board_flash_read");
        return v;
    }();
    return options;
}

class RealLvglStrictCompile : public testing::TestWithParam<StrictCompile> {};

TEST_P(RealLvglStrictCompile, EveryGeneratedFileCompilesWithoutAWarning) {
    const StrictCompile& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    if (runCommand("command -v " + c.compiler.command).exitStatus != 0)
        GTEST_FAIL() << c.compiler.command << " is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    for (size_t i = 0; i < conversions().size(); ++i) {
        const std::string& options = conversions()[i];
        SCOPED_TRACE(options);
        std::string name = "font" + std::to_string(i);
        CommandResult conversion = runCommand(shellQuote(GS_GLYPHSMITH) + " -t " + shellQuote(GS_DEJAVU_SANS) +
                                              " --ascii --symbols 'åé' --size 16 " + options + " -o " +
                                              shellQuote(dir.file(name)));
        ASSERT_EQ(conversion.exitStatus, 0) << conversion.err;
        std::string source = dir.file(name + ".c");
        if (options.rfind("-b ", 0) == 0 && options.find("--read-function") == std::string::npos) {
            source = dir.file(name + "_finished.c");
            CommandResult prepared = runCommand("sh " + shellQuote(kSource + "/tests/lvgl/prepare_bin_stub.sh") + " " +
                                                shellQuote(dir.file(name + ".c")) + " " + shellQuote(source));
            ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
        }
        CommandResult compile = compileStrict(c.version, c.compiler.command, source, c.compiler.flags);
        EXPECT_EQ(compile.exitStatus, 0) << compile.err;
    }
}

std::vector<StrictCompile> strictCompiles() {
    const Compiler compilers[] = {{"Gcc", "gcc", ""},
                                  {"Clang", "clang", ""},
                                  {"ArmCortexM0", "arm-none-eabi-gcc", "-mcpu=cortex-m0 -mthumb -Os"}};
    std::vector<StrictCompile> cases;
    for (const std::string& version : kLvglVersions)
        for (const Compiler& compiler : compilers) cases.push_back({version, compiler});
    return cases;
}

std::string caseName(const testing::TestParamInfo<StrictCompile>& info) {
    std::string name = info.param.compiler.name + "_Lvgl" + info.param.version;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglStrictCompile, testing::ValuesIn(strictCompiles()), caseName);

}  // namespace
