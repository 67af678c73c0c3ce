// Letters above U+FFFF through real LVGL: the 8,105 letters of the 2013
// general standard table (196 of them above U+FFFF) from Noto Sans CJK SC,
// in the C array, the external font at level 1 and LVGL's binary font, each
// letter asked of LVGL and compared with FreeType's drawing by
// tests/real_lvgl/check_real_font.c, which asks every code up to U+10FFFF
// when a letter lies above U+FFFF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/standard_sets.h"
#include "real_lvgl_support.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// Converts the whole table once for each pairing of two LVGL versions and four font forms, builds
// a checker against that LVGL and reads its verdict. The set is decoded into code points, whose
// list goes to the checker, while the tool gets the set by name. The form then decides the tool's
// options, the extra source to link, the FONT_OBJECT expression and the command to run. Conversion
// must come before the build, since the array and stub sources come out of it.
const std::string kTool = GS_GLYPHSMITH;
const std::string kSource = GS_SOURCE_DIR;
const std::string kNotoSc = std::string(GS_NOTO_CJK) + "#2";

enum class Form { Array, BinLevel0, BinLevel1, Binfont };

struct AstralCase {
    std::string version;
    Form form;
};

// GoogleTest prints a parameter through this; the form already shows in the test's name.
void PrintTo(const AstralCase& c, std::ostream* out) { *out << c.version; }

// The set's code points, decoded here from its UTF-8 parts.
std::vector<uint32_t> setCodes(const char* name) {
    // The name must be a known set, as the lookup's result is used unchecked, and each part must
    // be well-formed UTF-8 ending on a whole letter.
    std::vector<uint32_t> codes;
    for (const std::string_view* part : findStandardSet(name)->parts) {
        if (!part) continue;
        for (size_t i = 0; i < part->size();) {
            auto lead = static_cast<unsigned char>((*part)[i]);
            // The lead byte gives the length, and 0x7F >> length masks off its length bits. For F0
            // A0 80 80 the length is 4 and the lead leaves 0; the next bytes add 0x20, 0 and 0,
            // six bits each, giving 0x20 << 12 = 0x20000.
            size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>((*part)[i + k]) & 0x3F);
            codes.push_back(code);
            i += length;
        }
    }
    return codes;
}

const char* formOptions(Form form) {
    switch (form) {
    case Form::Array: return "-c";
    case Form::BinLevel0: return "-b --level 0";
    case Form::BinLevel1: return "-b --level 1";
    case Form::Binfont: return "--binfont";
    }
    return "";
}

class RealLvglAstral : public testing::TestWithParam<AstralCase> {};

TEST_P(RealLvglAstral, EveryLetterOfTheTableAsFreeTypeDrawsIt) {
    const AstralCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    const std::vector<uint32_t> codes = setCodes("tgh-8105");
    size_t above = 0;
    std::string codeLines;
    for (uint32_t code : codes) {
        above += code > 0xFFFF;
        codeLines += std::to_string(code) + "\n";
    }
    // Both counts are checked before converting, because the checker's totals below are compared
    // with a fixed 8105.
    ASSERT_EQ(codes.size(), 8105u);
    ASSERT_EQ(above, 196u);

    TempDir dir;
    CommandResult converted = runCommand(shellQuote(kTool) + " -t " + shellQuote(kNotoSc) +
                                         " --set tgh-8105 --size 16 --bpp 4 " + formOptions(c.form) + " -o " +
                                         shellQuote(dir.file("font")));
    ASSERT_EQ(converted.exitStatus, 0) << converted.out << converted.err;
    EXPECT_EQ(converted.err, "") << "every letter converted, none skipped";
    writeFileBytes(dir.file("codes.txt"), codeLines);

    std::vector<std::string> sources = {kSource + "/tests/real_lvgl/check_real_font.c",
                                        kSource + "/tests/lvgl/font_check_common.c",
                                        kSource + "/tests/lvgl/glyph_reference.c", kSource + "/tests/lvgl/bin_source.c"};
    // The array form keeps this name, which matches the base name "font" given to -o.
    std::string object = "font", run;
    if (c.form == Form::Binfont) {
        sources.push_back(kSource + "/tests/real_lvgl/loaded_binfont.c");
        object = "(*loaded_binfont())";
        run = "GS_BINFONT=" + shellQuote(dir.file("font.fnt")) + " " + shellQuote(dir.file("check")) + " --lvgl-lookup --trimmed";
    } else if (c.form == Form::Array) {
        sources.push_back(dir.file("font.c"));
        run = shellQuote(dir.file("check"));
    } else {
        // The external forms link a stub made from font.c instead of font.c itself, and the
        // checker gets the bitmaps' file through --bin.
        CommandResult prepared = runCommand("sh " + shellQuote(kSource + "/tests/lvgl/prepare_bin_stub.sh") + " " +
                                            shellQuote(dir.file("font.c")) + " " + shellQuote(dir.file("stub.c")));
        ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
        sources.push_back(dir.file("stub.c"));
        run = shellQuote(dir.file("check")) + " --bin=" + shellQuote(dir.file("font.bin"));
    }
    CommandResult built = buildWithLvgl(c.version, dir.file("check"), sources, "-DFONT_OBJECT=" + object);
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    CommandResult checked = runCommand(run + " " + shellQuote(kNotoSc) + " 16 4 " + shellQuote(dir.file("codes.txt")));
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("checked 8105 glyphs, 0 mismatches"), std::string::npos) << checked.out;
    // The newline closes the number, so a longer one starting with 8105 cannot match.
    EXPECT_NE(checked.out.find("letters from font 0: 8105\n"), std::string::npos) << checked.out;
}

std::vector<AstralCase> astralCases() {
    std::vector<AstralCase> cases;
    for (const char* version : {"8.3.11", "9.5.0"})
        for (Form form : {Form::Array, Form::BinLevel0, Form::BinLevel1, Form::Binfont}) cases.push_back({version, form});
    return cases;
}

std::string caseName(const testing::TestParamInfo<AstralCase>& info) {
    // Indexed by the enum's value, so the order must stay that of Form: BinLevel1 has value 2 and
    // takes the third name.
    static const char* const forms[] = {"Array", "BinLevel0", "BinLevel1", "Binfont"};
    return "Lvgl" + versionInName(info.param.version) + "_" + forms[static_cast<int>(info.param.form)];
}

INSTANTIATE_TEST_SUITE_P(Tgh8105, RealLvglAstral, testing::ValuesIn(astralCases()), caseName);

}  // namespace
