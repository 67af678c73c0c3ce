// --lv-fallback: a generated font of every C form names LVGL's Montserrat 14
// as its run-time fallback, and real LVGL 8 and 9 resolve the letters the font
// lacks through it (tests/real_lvgl/run_time_fallback.c).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

// Runs the font generator with a run-time fallback, builds the result with one LVGL version and a
// lookup program, and judges by that program's exit status and output. Array forms are compiled as
// generated, while .bin forms first pass through a shell script and their .bin is handed to the
// program when it runs. Each step needs the files of the one before, so a failed ASSERT ends the
// case there.
const std::string kTool = GS_GLYPHSMITH;
const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";

// form holds command-line options, not a label, and bin has to agree with it: true exactly when
// the options contain -b.
struct FallbackCase {
    std::string name;
    std::string form;
    bool bin;
    std::string version;
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

class RealLvglRunTimeFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(RealLvglRunTimeFallback, ResolvesWhatTheFontLacksThroughMontserrat) {
    const FallbackCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    // DejaVu gives A, B and ä; Montserrat 14 has Z and 7 (ASCII) but no Han letter
    CommandResult run = runCommand(shellQuote(kTool) + " -t " + shellQuote(GS_DEJAVU_SANS) +
                                   " --symbols 'ABä' --size 16 " + c.form +
                                   " --lv-fallback lv_font_montserrat_14 -o " + shellQuote(dir.file("with_fallback")));
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    std::string source = dir.file("with_fallback.c");
    // This proves only that the fallback is declared; that the font really leads to it shows in
    // the lookups at the end.
    ASSERT_NE(readFileBytes(source).find("extern const lv_font_t lv_font_montserrat_14;\n"), std::string::npos);
    if (c.bin) {
        std::string finished = dir.file("finished.c");
        CommandResult prepared = runCommand("sh " + shellQuote(kStandIns + "/prepare_bin_stub.sh") + " " +
                                            shellQuote(source) + " " + shellQuote(finished));
        ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
        // The build below takes the finished copy in place of the generated source.
        source = finished;
    }
    std::string program = dir.file("run_time_fallback");
    // FONT_OBJECT has to equal the base name given to -o above, since that names the font object.
    CommandResult built = buildWithLvgl(c.version, program,
                                        {kRealLvgl + "/run_time_fallback.c", kRealLvgl + "/harness_input.c",
                                         kStandIns + "/bin_source.c", source},
                                        "-DFONT_OBJECT=with_fallback");
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    std::string command = shellQuote(program);
    if (c.bin) command += " -b " + shellQuote(dir.file("with_fallback.bin"));
    // Arguments are decimal code points with the expected source: 65, 66 and 228 are A, B and ä,
    // 90 and 55 are Z and 7, and 20013 is U+4E2D, a Han letter in neither font.
    CommandResult looked = runCommand(command + " 65=font 66=font 228=font 90=fallback 55=fallback 20013=none");
    EXPECT_EQ(looked.exitStatus, 0) << looked.out << looked.err;
    // The count ties the result to the six arguments above, so adding or removing a letter means
    // changing this text too.
    EXPECT_NE(looked.out.find("looked up 6 letters, 0 faults"), std::string::npos) << looked.out;
}

std::vector<FallbackCase> fallbackCases() {
    struct Form {
        const char* name;
        const char* options;
        bool bin;
    };
    const Form forms[] = {{"Array", "-c", false},
                          {"ArrayCompressed", "-c --compress", false},
                          {"BinLevel0", "-b --level 0", true},
                          {"BinLevel1", "-b --level 1", true}};
    std::vector<FallbackCase> cases;
    for (const std::string& version : kLvglVersions)
        for (const Form& form : forms)
            cases.push_back({std::string(form.name) + "_Lvgl" + versionInName(version), form.options, form.bin, version});
    return cases;
}

// GoogleTest needs unique names here, which form plus version gives.
INSTANTIATE_TEST_SUITE_P(Forms, RealLvglRunTimeFallback, testing::ValuesIn(fallbackCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
