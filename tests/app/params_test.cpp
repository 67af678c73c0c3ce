/*
 * Pins what a command line turns into: the values in Params, the error codes, the line of detail
 * added to an error, and the warnings. parse() joins the two stages of a run, scanParams over the
 * words and then finishParams over the record, and flattens both into one Outcome; warningsOf()
 * stops after the scan. The larger tests are tables of argument lists with the result expected for
 * each. The scan itself reports a missing font, while the check for letters has to wait for the
 * second stage, which is told whether the -i file can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/params.h"

using namespace glyphsmith;

namespace {

// One flat record for both stages, so a table row can check a value without caring which stage it
// came from.
struct Outcome {
    // The scan's code, replaced by that of finishParams when the scan passed.
    int32_t code = 0;
    bool help = false;
    bool englishHelp = false;
    bool version = false;
    bool faces = false;
    // Stays empty unless the scan reached --faces and a word after it.
    std::string facesFont;
    std::string errorDetail;  // the scan's line after the fixed message
    bool hasRecord = false;  // the scan and the checks after it passed
    std::string badItem;
    Params params;
    std::string out;  // what the parser printed: nothing, ever
};

// The pointers lead into the strings of args, so args must live and stay unchanged as long as the
// result is used. Unlike the argv of main, the list has no null pointer after the last word, so a
// scan that read argv[argc] would leave the vector.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    return argv;
}

// Scans, then runs the checks a run does after it, with the -i file taken as
// readable or not.
Outcome parse(std::vector<std::string> args, bool inputReadable = true) {
    // The name goes in before the pointers are taken, since an insert moves the strings they would
    // point to. It fills argv[0] as in a real run.
    args.insert(args.begin(), "glyphsmith");
    std::vector<char*> argv = argvOf(args);
    Outcome outcome;
    // Both streams are captured around the two stages, so text printed by either one lands in out.
    // Each capture has to be ended by its GetCaptured call before another parse() can start one.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ParseResult scanned = scanParams(static_cast<int>(argv.size()), argv.data());
    outcome.code = scanned.errorCode;
    outcome.help = scanned.help;
    outcome.englishHelp = scanned.englishHelp;
    outcome.errorDetail = scanned.errorDetail;
    outcome.version = scanned.version;
    outcome.faces = scanned.faces;
    outcome.facesFont = scanned.facesFont;
    outcome.badItem = scanned.badItem;
    // A copy that finishParams then changes, for example by clearing the name of an input file
    // that cannot be read.
    outcome.params = scanned.params;
    // The second stage runs only after a scan that reached the end of the words without an error.
    // Help, version and faces end a run early, and a code the scan found must not be overwritten.
    if (!scanned.help && !scanned.version && !scanned.faces && scanned.errorCode == 0) outcome.code = finishParams(outcome.params, inputReadable);
    outcome.out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // Worked out last, since finishParams may just have changed the code.
    outcome.hasRecord = !outcome.help && !outcome.version && !outcome.faces && outcome.code == 0;
    return outcome;
}

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// Turns the ranges into pairs, which compare with == and which googletest can print when a check
// fails.
Ranges rangesOf(const Params& p) {
    Ranges ranges;
    for (const CodeRange& r : p.codeRanges) ranges.emplace_back(r.first, r.last);
    return ranges;
}

const std::string kFont = "font.ttf";

struct ErrorCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within the table.
    const char* what;
    std::vector<std::string> args;
    int32_t code;
    // It also holds an unknown set name, or the reason in brackets why an option does not fit the
    // rest of the run. Rows that leave it empty demand that the parser names no item.
    std::string badItem = "";  // the -r item at fault
};

// googletest finds this function through the namespace of the type and prints the short name
// instead of the bytes of the case.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.what; }

class ParamErrors : public testing::TestWithParam<ErrorCase> {};

// These checks go on after a failure, so one bad row shows its code, its item and any printed text
// together.
TEST_P(ParamErrors, GiveTheirCodeAndNoRecord) {
    Outcome outcome = parse(GetParam().args);
    EXPECT_EQ(outcome.code, GetParam().code);
    EXPECT_FALSE(outcome.hasRecord);
    EXPECT_FALSE(outcome.help);
    EXPECT_EQ(outcome.badItem, GetParam().badItem);
    EXPECT_EQ(outcome.out, "") << "the parser leaves every message to the driver";
}

// An option that reads a value takes the next word whatever it looks like: in o_swallows_t, -o
// takes -t, font.ttf becomes a stray word, and the missing font gives -7. The numbers beyond 32
// bits would look legal if cut: 4294967320 is 2^32 + 24 and 4294967297 is 2^32 + 1. Rows with two
// mistakes pin the order of the checks: the first bad value ends the scan, then come the font, the
// letters and the output name. --stride is named before --align even when it is given later.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamErrors,
    testing::Values(
        ErrorCase{"o_last", {"-t", kFont, "--ascii", "-o"}, -1},
        ErrorCase{"i_last", {"-t", kFont, "--ascii", "-i"}, -2},
        ErrorCase{"t_last", {"--ascii", "-t"}, -3},
        ErrorCase{"o_swallows_t", {"-o", "-t", kFont, "--ascii"}, -7},
        ErrorCase{"size_missing", {"-t", kFont, "--ascii", "--size"}, -4},
        ErrorCase{"size_px", {"-t", kFont, "--ascii", "--size", "24px"}, -4},
        ErrorCase{"size_hex", {"-t", kFont, "--ascii", "--size", "0x18"}, -4},
        ErrorCase{"size_trailing_blank", {"-t", kFont, "--ascii", "--size", "24 "}, -4},
        ErrorCase{"size_sign_only", {"-t", kFont, "--ascii", "--size", "+"}, -4},
        ErrorCase{"size_blank_only", {"-t", kFont, "--ascii", "--size", " "}, -4},
        ErrorCase{"size_8", {"-t", kFont, "--ascii", "--size", "8"}, -4},
        ErrorCase{"size_256", {"-t", kFont, "--ascii", "--size", "256"}, -4},
        ErrorCase{"size_empty", {"-t", kFont, "--ascii", "--size", ""}, -4},
        ErrorCase{"size_negative", {"-t", kFont, "--ascii", "--size", "-24"}, -4},
        ErrorCase{"size_beyond_32_bits", {"-t", kFont, "--ascii", "--size", "4294967320"}, -4},
        ErrorCase{"size_huge", {"-t", kFont, "--ascii", "--size", "99999999999999999999999"}, -4},
        ErrorCase{"bpp_3", {"-t", kFont, "--ascii", "--bpp", "3"}, -5},
        ErrorCase{"bpp_16", {"-t", kFont, "--ascii", "--bpp", "16"}, -5},
        ErrorCase{"bpp_minus_1", {"-t", kFont, "--ascii", "--bpp", "-1"}, -5},
        ErrorCase{"bpp_missing", {"-t", kFont, "--ascii", "--bpp"}, -5},
        ErrorCase{"level_2", {"-t", kFont, "--ascii", "--level", "2"}, -6},
        ErrorCase{"level_missing", {"-t", kFont, "--ascii", "--level"}, -6},
        ErrorCase{"level_word", {"-t", kFont, "--ascii", "--level", "one"}, -6},
        ErrorCase{"level_minus_1", {"-t", kFont, "--ascii", "--level", "-1"}, -6},
        ErrorCase{"cache_beyond_4096", {"-t", kFont, "--ascii", "--cache", "4097"}, -9},
        ErrorCase{"cache_negative", {"-t", kFont, "--ascii", "--cache", "-1"}, -9},
        ErrorCase{"cache_missing", {"-t", kFont, "--ascii", "--cache"}, -9},
        ErrorCase{"cache_word", {"-t", kFont, "--ascii", "--cache", "many"}, -9},
        ErrorCase{"fallback_missing", {"-t", kFont, "--ascii", "--fallback"}, -10},
        ErrorCase{"r_missing", {"-t", kFont, "--ascii", "-r"}, -11},
        ErrorCase{"r_bad_item_named", {"-t", kFont, "-r", "0x20-0x7E,zz,0x41"}, -12, "zz"},
        ErrorCase{"r_descending_range", {"-t", kFont, "-r", "0x7E-0x20"}, -12, "0x7E-0x20"},
        ErrorCase{"r_beyond_unicode", {"-t", kFont, "-r", "0x110000"}, -12, "0x110000"},
        ErrorCase{"r_empty_item", {"-t", kFont, "-r", "65,,66"}, -12, "(an empty item)"},
        ErrorCase{"r_empty_list", {"-t", kFont, "-r", ""}, -12, "(an empty item)"},
        ErrorCase{"r_trailing_comma", {"-t", kFont, "-r", "65,"}, -12, "(an empty item)"},
        ErrorCase{"r_blank_in_item", {"-t", kFont, "-r", "65, 66"}, -12, " 66"},
        ErrorCase{"r_open_range", {"-t", kFont, "-r", "65-"}, -12, "65-"},
        ErrorCase{"r_bare_hex_prefix", {"-t", kFont, "-r", "0x"}, -12, "0x"},
        ErrorCase{"r_swallows_option", {"-t", kFont, "-r", "--ascii"}, -12, "--ascii"},
        ErrorCase{"r_second_list_bad", {"-t", kFont, "-r", "65", "-r", "66-6x"}, -12, "66-6x"},
        ErrorCase{"r_error_before_font_check", {"-r", "x", "-t"}, -12, "x"},
        ErrorCase{"set_missing", {"-t", kFont, "--ascii", "--set"}, -23},
        ErrorCase{"set_unknown_named", {"-t", kFont, "--set", "gb2312", "--set", "GB2312"}, -24, "GB2312"},
        ErrorCase{"symbols_missing", {"-t", kFont, "--ascii", "--symbols"}, -13},
        ErrorCase{"j_missing", {"-t", kFont, "--ascii", "-j"}, -15},
        ErrorCase{"j_1025", {"-t", kFont, "--ascii", "-j", "1025"}, -15},
        ErrorCase{"j_negative", {"-t", kFont, "--ascii", "-j", "-1"}, -15},
        ErrorCase{"j_word", {"-t", kFont, "--ascii", "-j", "x"}, -15},
        ErrorCase{"j_beyond_32_bits", {"-t", kFont, "--ascii", "-j", "4294967297"}, -15},
        ErrorCase{"metrics_missing", {"-t", kFont, "--ascii", "--metrics"}, -14},
        ErrorCase{"read_function_missing", {"-t", kFont, "--ascii", "-b", "--read-function"}, -16},
        ErrorCase{"read_function_empty", {"-t", kFont, "--ascii", "-b", "--read-function", ""}, -16},
        ErrorCase{"read_function_digit_first", {"-t", kFont, "--ascii", "-b", "--read-function", "2read"}, -16},
        ErrorCase{"read_function_call", {"-t", kFont, "--ascii", "-b", "--read-function", "read()"}, -16},
        ErrorCase{"read_function_two_words", {"-t", kFont, "--ascii", "-b", "--read-function", "flash read"}, -16},
        ErrorCase{"read_function_dash", {"-t", kFont, "--ascii", "-b", "--read-function", "flash-read"}, -16},
        ErrorCase{"read_function_not_ascii", {"-t", kFont, "--ascii", "-b", "--read-function", "lire_\xC3\xA9"}, -16},
        ErrorCase{"read_function_takes_no_option", {"-t", kFont, "-b", "--read-function", "--ascii"}, -16},
        ErrorCase{"lv_fallback_missing", {"-t", kFont, "--ascii", "--lv-fallback"}, -30},
        ErrorCase{"lv_fallback_not_an_identifier", {"-t", kFont, "--ascii", "--lv-fallback", "&lv_font_montserrat_14"}, -30},
        ErrorCase{"lv_fallback_with_binfont", {"-t", kFont, "--ascii", "--lv-fallback", "lv_font_montserrat_14", "--binfont"},
                  -30, " (not with --binfont: LVGL's binary font has no field for it; set lv_font_t.fallback after "
                       "loading the font)"},
        ErrorCase{"metrics_word", {"-t", kFont, "--ascii", "--metrics", "advance"}, -14},
        ErrorCase{"metrics_case_differs", {"-t", kFont, "--ascii", "--metrics", "Font"}, -14},
        ErrorCase{"metrics_empty", {"-t", kFont, "--ascii", "--metrics", ""}, -14},
        ErrorCase{"hinting_missing", {"-t", kFont, "--ascii", "--hinting"}, -18},
        ErrorCase{"hinting_word", {"-t", kFont, "--ascii", "--hinting", "full"}, -18},
        ErrorCase{"hinting_case_differs", {"-t", kFont, "--ascii", "--hinting", "Light"}, -18},
        ErrorCase{"hinting_empty", {"-t", kFont, "--ascii", "--hinting", ""}, -18},
        ErrorCase{"stride_2", {"-t", kFont, "--ascii", "--bpp", "8", "--stride", "2"}, -21},
        ErrorCase{"stride_128", {"-t", kFont, "--ascii", "--bpp", "8", "--stride", "128"}, -21},
        ErrorCase{"stride_0", {"-t", kFont, "--ascii", "--bpp", "8", "--stride", "0"}, -21},
        ErrorCase{"stride_missing", {"-t", kFont, "--ascii", "--stride"}, -21},
        ErrorCase{"align_3", {"-t", kFont, "--ascii", "--bpp", "8", "--align", "3"}, -22},
        ErrorCase{"align_missing", {"-t", kFont, "--ascii", "--align"}, -22},
        ErrorCase{"stride_at_4_bpp", {"-t", kFont, "--ascii", "--stride", "16"}, -21,
                  " (other than 1 only with -c --bpp 8: LVGL 9.5 reads glyph bitmaps in place at 8 bpp (A8) only, not at --bpp 4)"},
        ErrorCase{"align_at_1_bpp", {"-t", kFont, "--ascii", "--bpp", "1", "--align", "4"}, -22,
                  " (other than 1 only with -c --bpp 8: LVGL 9.5 reads glyph bitmaps in place at 8 bpp (A8) only, not at --bpp 1)"},
        ErrorCase{"stride_named_before_align", {"-t", kFont, "--ascii", "--align", "4", "--stride", "4", "-b", "--bpp", "8"},
                  -21, " (other than 1 only with -c --bpp 8: -b keeps its glyphs in the .bin, read through a buffer)"},
        ErrorCase{"align_with_binfont", {"-t", kFont, "--ascii", "--bpp", "8", "--align", "16", "--binfont"}, -22,
                  " (other than 1 only with -c --bpp 8: --binfont is LVGL's own layout, loaded into RAM)"},
        ErrorCase{"stride_with_compress", {"-t", kFont, "--ascii", "--bpp", "8", "--stride", "64", "--compress"}, -21,
                  " (other than 1 only with -c --bpp 8: compressed glyphs cannot be read in place)"},
        ErrorCase{"layout_checked_after_font", {"--ascii", "--stride", "16"}, -7},
        ErrorCase{"faces_missing", {"--faces"}, -17},
        ErrorCase{"faces_missing_after_a_font", {"-t", kFont, "--ascii", "--faces"}, -17},
        ErrorCase{"no_font", {"--ascii"}, -7},
        ErrorCase{"font_only", {"-t", kFont}, -8},
        ErrorCase{"fallback_is_no_letter_source", {"-t", kFont, "--fallback", kFont}, -8},
        ErrorCase{"empty_symbols_are_no_letter_source", {"-t", kFont, "--symbols", ""}, -8},
        ErrorCase{"letter_source_checked_before_o", {"-t", kFont, "-o", "out/"}, -8},
        ErrorCase{"o_trailing_slash", {"-t", kFont, "--ascii", "-o", "out/"}, -1},
        ErrorCase{"o_empty", {"-t", kFont, "--ascii", "-o", ""}, -1},
        ErrorCase{"error_before_help", {"--size", "abc", "-h"}, -4},
        ErrorCase{"case_differs", {"-T", kFont, "--ASCII"}, -7}),
    [](const auto& info) { return std::string(info.param.what); });

struct AcceptedCase {
    const char* what;
    std::vector<std::string> args;
    // A plain function pointer, which a lambda turns into only when it captures nothing. The
    // checks can therefore use the record and names at file level, but no local variable.
    void (*check)(const Params&);
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.what; }

class ParamsAccepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(ParamsAccepted, FillTheRecord) {
    Outcome outcome = parse(GetParam().args);
    // Stops here on an error, since the checks of a row mean nothing for a record that was
    // refused.
    ASSERT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.hasRecord);
    EXPECT_EQ(outcome.out, "");
    GetParam().check(outcome.params);
}

// For an option that holds one value the last one wins, but each has to be legal, so "--cache 4096
// --cache 0" tests both bounds in one run. An empty value reads as 0: -j and --level accept that,
// while --size refuses it in the table above because 0 is below 9. Blanks and a plus sign before a
// number are allowed, and -0 is 0. Each row also needs a letter source, or it would end with -8.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamsAccepted,
    testing::Values(
        AcceptedCase{"defaults", {"-t", kFont, "--ascii"},
                     [](const Params& p) {
                         // A run with only a font and a letter source shows the defaults.
                         // option_table_test.cpp compares the help and the option page with the
                         // default written in the table; this row pins the values the parser
                         // really uses.
                         EXPECT_EQ(p.bpp, 4);
                         EXPECT_EQ(p.size, 24);
                         // Array is also the form -c selects, so -c changes something only when it
                         // undoes an earlier -b.
                         EXPECT_EQ(p.form, OutputForm::Array);
                         EXPECT_EQ(p.level, BinLevel::Level0);
                         // This is the value of --metrics box, as the row metrics_last_wins shows;
                         // --metrics font selects FontAdvance.
                         EXPECT_EQ(p.metrics, Advance::BearingPlusWidth);
                         EXPECT_EQ(p.hinting, Hinting::Font);
                         EXPECT_TRUE(p.fallbackFonts.empty());
                         EXPECT_TRUE(p.codeRanges.empty());
                         EXPECT_EQ(p.symbols, "");
                         EXPECT_TRUE(p.ascii);
                         // --ascii switches on only itself; the two Han sets are separate flags.
                         EXPECT_FALSE(p.zHanAll);
                         EXPECT_FALSE(p.zHanCom);
                         // The path ends in its slash, so path and name can be joined as they are,
                         // here to "./myFont".
                         EXPECT_EQ(p.outPath, "./");
                         EXPECT_EQ(p.outFileName, "myFont");
                         EXPECT_EQ(p.fontFile, kFont);
                         EXPECT_EQ(p.inputFileName, "");
                         EXPECT_EQ(p.cacheEntries, 128);
                         // 0 is not a thread count but leaves the choice to the program: one per
                         // core, as the error text of -j says.
                         EXPECT_EQ(p.jobs, 0);
                         EXPECT_FALSE(p.compress);
                         // 1 is the only stride and alignment accepted outside -c --bpp 8. With
                         // any other default, a plain run at 4 bpp would be refused.
                         EXPECT_EQ(p.rowStride, 1);
                         EXPECT_EQ(p.bitmapAlign, 1);
                     }},
        AcceptedCase{"stride_and_align_at_8_bpp", {"-t", kFont, "--ascii", "--bpp", "8", "--stride", "64", "--align", "4", "-c"},
                     [](const Params& p) {
                         // This combination allows more than 1: the array form, 8 bpp and no
                         // compression. A change to one of the three gives -21 or -22 in the error
                         // table.
                         EXPECT_EQ(p.rowStride, 64);
                         EXPECT_EQ(p.bitmapAlign, 4);
                     }},
        AcceptedCase{"ones_go_with_every_form", {"-t", kFont, "--ascii", "--stride", "1", "--align", "1", "-b", "--compress"},
                     [](const Params& p) {
                         // An explicit 1 asks for nothing special, so it passes even with -b,
                         // --compress and 4 bpp, where a 4 or 16 would be refused.
                         EXPECT_EQ(p.rowStride, 1);
                         EXPECT_EQ(p.bitmapAlign, 1);
                     }},
        AcceptedCase{"jobs_bounds", {"-t", kFont, "--ascii", "-j", "1024", "-j", "+1"},
                     [](const Params& p) { EXPECT_EQ(p.jobs, 1); }},
        AcceptedCase{"jobs_empty_reads_zero", {"-t", kFont, "--ascii", "-j", "8", "-j", ""},
                     [](const Params& p) { EXPECT_EQ(p.jobs, 0); }},
        AcceptedCase{"compress", {"-t", kFont, "--compress", "--ascii", "-b"},
                     [](const Params& p) {
                         EXPECT_TRUE(p.compress);
                         EXPECT_TRUE(p.ascii) << "--compress reads no argument";
                     }},
        AcceptedCase{"cache_bounds", {"-t", kFont, "--ascii", "--cache", "4096", "--cache", "0"},
                     [](const Params& p) { EXPECT_EQ(p.cacheEntries, 0); }},
        AcceptedCase{"size_plus", {"-t", kFont, "--ascii", "--size", "+24"},
                     [](const Params& p) { EXPECT_EQ(p.size, 24); }},
        AcceptedCase{"size_leading_blanks", {"-t", kFont, "--ascii", "--size", "  \t24"},
                     [](const Params& p) { EXPECT_EQ(p.size, 24); }},
        AcceptedCase{"size_bounds_low", {"-t", kFont, "--ascii", "--size", "9"},
                     [](const Params& p) { EXPECT_EQ(p.size, 9); }},
        AcceptedCase{"size_bounds_high", {"-t", kFont, "--ascii", "--size", "255"},
                     [](const Params& p) { EXPECT_EQ(p.size, 255); }},
        AcceptedCase{"bpp_8_and_1", {"-t", kFont, "--ascii", "--bpp", "8", "--bpp", "1"},
                     [](const Params& p) { EXPECT_EQ(p.bpp, 1); }},
        AcceptedCase{"level_minus_zero", {"-t", kFont, "--ascii", "--level", "1", "--level", "-0"},
                     [](const Params& p) { EXPECT_EQ(p.level, BinLevel::Level0); }},
        AcceptedCase{"level_1", {"-t", kFont, "--ascii", "--level", "1"},
                     [](const Params& p) { EXPECT_EQ(p.level, BinLevel::Level1); }},
        AcceptedCase{"level_empty", {"-t", kFont, "--ascii", "--level", "1", "--level", ""},
                     [](const Params& p) { EXPECT_EQ(p.level, BinLevel::Level0); }},
        AcceptedCase{"c_then_b", {"-t", kFont, "--ascii", "-c", "-b"},
                     [](const Params& p) { EXPECT_EQ(p.form, OutputForm::External); }},
        AcceptedCase{"b_then_c", {"-t", kFont, "--ascii", "-b", "-c"},
                     [](const Params& p) { EXPECT_EQ(p.form, OutputForm::Array); }},
        AcceptedCase{"read_function_identifier", {"-t", kFont, "--ascii", "-b", "--read-function", "_Flash_read2"},
                     [](const Params& p) { EXPECT_EQ(p.readFunction, "_Flash_read2"); }},
        AcceptedCase{"read_function_one_letter_last_wins",
                     {"-t", kFont, "--ascii", "-b", "--read-function", "first", "--read-function", "r"},
                     [](const Params& p) { EXPECT_EQ(p.readFunction, "r"); }},
        AcceptedCase{"lv_fallback_and_header_with_b", {"-t", kFont, "--ascii", "-b", "--lv-fallback", "symbols_16", "--header"},
                     [](const Params& p) {
                         // Both options go with -b. With --binfont they part ways: --lv-fallback
                         // is then an error, -30, and --header only brings a warning.
                         EXPECT_EQ(p.lvFallback, "symbols_16");
                         EXPECT_TRUE(p.header);
                         EXPECT_TRUE(p.ascii) << "--header reads no argument";
                     }},
        AcceptedCase{"metrics_font", {"-t", kFont, "--ascii", "--metrics", "font"},
                     [](const Params& p) { EXPECT_EQ(p.metrics, Advance::FontAdvance); }},
        AcceptedCase{"hinting_light", {"-t", kFont, "--ascii", "--hinting", "light"},
                     [](const Params& p) { EXPECT_EQ(p.hinting, Hinting::Light); }},
        AcceptedCase{"hinting_none", {"-t", kFont, "--ascii", "--hinting", "none"},
                     [](const Params& p) { EXPECT_EQ(p.hinting, Hinting::None); }},
        AcceptedCase{"hinting_last_wins", {"-t", kFont, "--ascii", "--hinting", "none", "--hinting", "font"},
                     [](const Params& p) { EXPECT_EQ(p.hinting, Hinting::Font); }},
        AcceptedCase{"font_face_kept_as_given", {"-t", "a.ttc#2", "--ascii", "--fallback", "b.ttc#0"},
                     [](const Params& p) {
                         // The part after '#' stays in the name, for the main font and for a
                         // fallback alike; the parser does not split it off.
                         EXPECT_EQ(p.fontFile, "a.ttc#2");
                         EXPECT_EQ(p.fallbackFonts, std::vector<std::string>{"b.ttc#0"});
                     }},
        AcceptedCase{"metrics_last_wins", {"-t", kFont, "--ascii", "--metrics", "font", "--metrics", "box"},
                     [](const Params& p) { EXPECT_EQ(p.metrics, Advance::BearingPlusWidth); }},
        AcceptedCase{"fallbacks_in_order", {"-t", kFont, "--ascii", "--fallback", "b.ttf", "--fallback", "a.otf",
                                            "--fallback", "b.ttf"},
                     [](const Params& p) {
                         // Order and repeats are kept: b.ttf is given twice and is listed twice.
                         // The main font is not part of this list.
                         EXPECT_EQ(p.fontFile, kFont);
                         EXPECT_EQ(p.fallbackFonts, (std::vector<std::string>{"b.ttf", "a.otf", "b.ttf"}));
                     }},
        AcceptedCase{"fallback_swallows_option", {"-t", kFont, "--fallback", "--ascii", "--zHanCom"},
                     [](const Params& p) {
                         // --fallback takes --ascii as its font name, so the ASCII letters are not
                         // asked for. --zHanCom serves as the letter source; without it the run
                         // would end with -8.
                         EXPECT_EQ(p.fallbackFonts, std::vector<std::string>{"--ascii"});
                         EXPECT_FALSE(p.ascii);
                     }},
        AcceptedCase{"r_alone_is_a_letter_source", {"-t", kFont, "-r", "0x20-0x7E,0XB0,19968-40869"},
                     [](const Params& p) {
                         // A single code becomes a range with equal ends, so 0XB0 gives {0xB0,
                         // 0xB0}. The prefix may have a capital X, and hex and decimal items can
                         // be mixed in one list.
                         EXPECT_EQ(rangesOf(p), (Ranges{{0x20, 0x7E}, {0xB0, 0xB0}, {19968, 40869}}));
                         EXPECT_FALSE(p.ascii);
                     }},
        AcceptedCase{"r_lists_add_up_in_order", {"-t", kFont, "-r", "0x1F600-0x10FFFF", "-r", "65", "-r", "65-66"},
                     [](const Params& p) {
                         // The ranges are neither sorted nor merged: 65 stays in two of them, and
                         // the highest range stays first because it was given first. 0x10FFFF is
                         // the last code accepted, as 0x110000 gives -12 in the error table.
                         EXPECT_EQ(rangesOf(p), (Ranges{{0x1F600, 0x10FFFF}, {65, 65}, {65, 66}}));
                     }},
        AcceptedCase{"symbols_two_byte_letters_add_up", {"-t", kFont, "--symbols", "\xC2\xB0\xC2\xB1", "--symbols",
                                                        "\xC3\xA9" "A"},
                     [](const Params& p) { EXPECT_EQ(p.symbols, "\xC2\xB0\xC2\xB1\xC3\xA9" "A"); }},
        AcceptedCase{"symbols_kept_as_given", {"-t", kFont, "--symbols", "-h", "--symbols", "\xFF"},
                     [](const Params& p) { EXPECT_EQ(p.symbols, "-h\xFF") << "checking the text is the letter list's job"; }},
        AcceptedCase{"last_o_wins", {"-t", kFont, "--ascii", "-o", "first", "-o", "second"},
                     [](const Params& p) { EXPECT_EQ(p.outFileName, "second"); }},
        AcceptedCase{"value_that_looks_like_option", {"-t", "--ascii", "--zHanCom"},
                     [](const Params& p) {
                         // -t takes --ascii as a file name, so here too the letters have to come
                         // from --zHanCom.
                         EXPECT_EQ(p.fontFile, "--ascii");
                         EXPECT_FALSE(p.ascii);
                     }},
        AcceptedCase{"stray_words_ignored", {"stray", "-t", kFont, "-help", "--size=3", "--zHanAll"},
                     [](const Params& p) {
                         // A value joined by '=' is not read, so the size stays at 24 and the
                         // illegal 3 raises no error. -help is not taken for -h, which would have
                         // ended the scan before --zHanAll. The scan only warns about such words.
                         EXPECT_EQ(p.size, 24);
                         EXPECT_TRUE(p.zHanAll);
                     }},
        AcceptedCase{"split_out_font", {"-t", kFont, "--ascii", "-o", "out/font"},
                     [](const Params& p) {
                         // The cut is made after the '/', which stays with the path.
                         EXPECT_EQ(p.outPath, "out/");
                         EXPECT_EQ(p.outFileName, "font");
                     }},
        AcceptedCase{"split_a_b_c", {"-t", kFont, "--ascii", "-o", "a/b/c"},
                     [](const Params& p) {
                         // With more than one slash only the last one cuts, and the folders before
                         // it stay together.
                         EXPECT_EQ(p.outPath, "a/b/");
                         EXPECT_EQ(p.outFileName, "c");
                     }},
        AcceptedCase{"split_root", {"-t", kFont, "--ascii", "-o", "/font"},
                     [](const Params& p) {
                         // The slash at position 0 is the whole path here. Treating it as no
                         // folder at all would give "./" and move the file from the root to the
                         // current folder.
                         EXPECT_EQ(p.outPath, "/");
                         EXPECT_EQ(p.outFileName, "font");
                     }},
        AcceptedCase{"backslash_is_a_letter", {"-t", kFont, "--ascii", "-o", "a\\b\\font"},
                     [](const Params& p) {
                         // Only '/' separates folders, so a name with backslashes stays whole and
                         // gets the default path.
                         EXPECT_EQ(p.outPath, "./");
                         EXPECT_EQ(p.outFileName, "a\\b\\font");
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

// -h and --version end the scan: whichever comes first wins, an earlier error
// hides both, and neither needs a font.
TEST(ParamsHelpAndVersion, EndTheScan) {
    struct Case {
        std::vector<std::string> args;
        bool version;
        // True for -h and for --help; the loop below tells the two apart.
        bool help;
        // 0 for a run that ended in the help or the version as well as for a good run, so the two
        // flags are needed to tell them apart.
        int32_t code;
    } cases[] = {
        {{"-h", "--size", "abc"}, false, true, 0},
        {{"--ascii", "-h"}, false, true, 0},
        {{"--size", "abc", "-h"}, false, false, -4},
        {{"-t", "-h"}, false, false, -8},  // -h is the font: the scan goes on and finds no letters
        {{"--version"}, true, false, 0},
        {{"--ascii", "--version", "--size", "abc"}, true, false, 0},
        {{"--version", "-h"}, true, false, 0},
        {{"-h", "--version"}, false, true, 0},
        {{"--bpp", "3", "--version"}, false, false, -5},
        {{"-t", kFont, "--ascii", "-version"}, false, false, 0},
        {{"--help", "-h"}, false, true, 0},
        {{"-h", "--help"}, false, true, 0},
        {{"--bpp", "3", "--help"}, false, false, -5},
    };
    for (const Case& c : cases) {
        Outcome outcome = parse(c.args);
        std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(outcome.version, c.version) << what;
        // A word used as a value asks for nothing: "-t -h" names a font, so help stays false.
        // "-version" with one dash is no option either, and that run goes on to a full record.
        EXPECT_EQ(outcome.help, c.help) << what;
        // This flag has no column of its own: the English help is expected when a row asks for
        // help and its first word is --help. A new row with --help after another word would need
        // this line changed.
        EXPECT_EQ(outcome.englishHelp, c.help && c.args.front() == "--help") << what;
        EXPECT_EQ(outcome.code, c.code) << what;
        // An early end is no error, yet it leaves no record to convert with.
        EXPECT_EQ(outcome.hasRecord, !c.help && !c.version && c.code == 0) << what;
        EXPECT_EQ(outcome.out, "") << "the driver prints the help and the version";
    }
}

// --faces ends the scan with its font, as -h does; an error before it wins,
// and its font may be any word, an option's too.
TEST(ParamsFaces, EndTheScanWithTheirFont) {
    struct Case {
        std::vector<std::string> args;
        bool faces;
        // The word after --faces, or empty when the scan ended before reaching the option.
        std::string font;
        int32_t code;
    } cases[] = {
        {{"--faces", "a.ttc"}, true, "a.ttc", 0},
        {{"--faces", "a.ttc", "--size", "abc"}, true, "a.ttc", 0},
        {{"--ascii", "--faces", "-h"}, true, "-h", 0},
        {{"--size", "abc", "--faces", "a.ttc"}, false, "", -4},
        {{"-h", "--faces", "a.ttc"}, false, "", 0},
        {{"--faces", "a.ttc", "--version"}, true, "a.ttc", 0},
    };
    for (const Case& c : cases) {
        Outcome outcome = parse(c.args);
        std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(outcome.faces, c.faces) << what;
        EXPECT_EQ(outcome.facesFont, c.font) << what;
        // An error before --faces keeps its code, while the bad --size after it in the second row
        // is not reached and leaves 0.
        EXPECT_EQ(outcome.code, c.code) << what;
        // No row of this table leaves a record: each ends in the face list, in the help or in an
        // error.
        EXPECT_FALSE(outcome.hasRecord) << what;
        EXPECT_EQ(outcome.out, "") << "the driver prints the faces";
    }
}

// The scan never opens the -i file; the driver tries it and tells finishParams.
TEST(ParamsInputFile, TheScanKeepsTheNameUnopened) {
    // Calls the scan directly, because parse() would run the second stage too. The words are kept
    // in a named variable, so the pointers in argv stay valid during the call.
    std::vector<std::string> args{"glyphsmith", "-t", kFont, "-i", "/nonexistent/chars.txt"};
    std::vector<char*> argv = argvOf(args);
    ParseResult scanned = scanParams(static_cast<int>(argv.size()), argv.data());
    // The scan does not try the file, so a name that cannot be opened is no error at this stage.
    EXPECT_EQ(scanned.errorCode, 0);
    EXPECT_EQ(scanned.params.inputFileName, "/nonexistent/chars.txt");
}

TEST(ParamsInputFile, AnUnreadableFileIsForgotten) {
    // The false stands for a file that could not be read. Its name is then dropped, no letter
    // source is left, and the run ends with -8 and not with an error of its own.
    Outcome alone = parse({"-t", kFont, "-i", "/nonexistent/chars.txt"}, false);
    EXPECT_EQ(alone.code, -8);
    EXPECT_EQ(alone.out, "");

    // With --ascii there are still letters to convert, so the same unreadable file no longer stops
    // the run; only its name is emptied.
    Outcome withAscii = parse({"-t", kFont, "-i", "/nonexistent/chars.txt", "--ascii"}, false);
    EXPECT_EQ(withAscii.code, 0);
    ASSERT_TRUE(withAscii.hasRecord);
    EXPECT_EQ(withAscii.params.inputFileName, "");

    // A code point list counts as such a second source just as --ascii does.
    Outcome withRanges = parse({"-t", kFont, "-i", "/nonexistent/chars.txt", "-r", "65"}, false);
    EXPECT_EQ(withRanges.code, 0);
    EXPECT_EQ(withRanges.params.inputFileName, "");
}

TEST(ParamsInputFile, FontCheckComesFirst) {
    // Two things are wrong here, the missing font and the unreadable file. The scan already
    // reports the font with -7, so finishParams is not called and the name stays as it was given.
    Outcome outcome = parse({"-i", "/nonexistent/chars.txt"}, false);
    EXPECT_EQ(outcome.code, -7);
    EXPECT_EQ(outcome.params.inputFileName, "/nonexistent/chars.txt") << "the checks after the scan did not run";
}

TEST(ParamsInputFile, AReadableFileIsASource) {
    // The counterpart of the unreadable case: with a file that can be read, -i alone is enough as
    // a letter source.
    Outcome outcome = parse({"-t", kFont, "-i", "chars.txt"}, true);
    EXPECT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.hasRecord);
    EXPECT_EQ(outcome.params.inputFileName, "chars.txt");
}

TEST(ParamsRecord, DefaultsAreRestoredOnEveryCall) {
    // Moves many fields away from their defaults; the result itself is not used. Anything the
    // parser kept between two calls would show up in the run that follows.
    parse({"-t", kFont, "--ascii", "--bpp", "8", "-b", "-o", "x/y", "--fallback", "f.ttf", "-r", "65",
           "--symbols", "A", "--metrics", "font", "--read-function", "board_read"});
    // Gives only a font and a letter source that the first run did not use, so the values checked
    // below, ascii among them, can only be defaults.
    Outcome second = parse({"-t", kFont, "--zHanCom"});
    ASSERT_TRUE(second.hasRecord);
    EXPECT_EQ(second.params.bpp, 4);
    EXPECT_EQ(second.params.form, OutputForm::Array);
    EXPECT_FALSE(second.params.ascii);
    EXPECT_EQ(second.params.outPath, "./");
    EXPECT_EQ(second.params.outFileName, "myFont");
    EXPECT_TRUE(second.params.fallbackFonts.empty());
    EXPECT_TRUE(second.params.codeRanges.empty());
    EXPECT_EQ(second.params.symbols, "");
    EXPECT_EQ(second.params.metrics, Advance::BearingPlusWidth);
    EXPECT_EQ(second.params.readFunction, "");
}

}  // namespace

namespace {

// Runs the scan alone and returns its warnings as texts. As finishParams is left out, the code
// handed back is the scan's own; the -7 in the table below shows that the check for a font belongs
// to the scan.
std::vector<std::string> warningsOf(std::vector<std::string> args, int32_t* code = nullptr) {
    args.insert(args.begin(), "glyphsmith");
    std::vector<char*> argv = argvOf(args);
    ParseResult scanned = scanParams(static_cast<int>(argv.size()), argv.data());
    // The code is optional: a caller that only wants the texts leaves the pointer null.
    if (code) *code = scanned.errorCode;
    std::vector<std::string> texts;
    // The scan hands over its warnings as data, and they become text only here, in the order in
    // which it listed them.
    for (const ParamWarning& warning : scanned.warnings) texts.push_back(paramWarningText(warning));
    return texts;
}

using Texts = std::vector<std::string>;

// Words that were probably meant otherwise: the run goes on as before (the
// cases above pin the values), the scan says what it saw.
TEST(ParamWarnings, NameWhatWasProbablyMeantOtherwise) {
    // Unknown words that begin with '-' share one line, while a plain word such as "stray" is
    // passed over without a warning. A value joined by '=' is shown rewritten with a blank, a flag
    // loses its value, and a word that is off only in dashes, case or one letter gets the option
    // it resembles. Both can meet: "-bpp=2" becomes "--bpp 2". A word like -x or --colour gets no
    // hint. Whether --level or --cache has an effect is judged on the final settings, so "-b
    // --cache 5 -c" still warns.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Expected in a fixed order: unknown words, then options without effect, then a repeated
        // -i. --level is named before --cache even when --cache came first on the command line.
        Texts warnings;
        // An error does not drop the warnings: unknown words seen before the scan stopped are
        // still named, and those after it, such as --later, are not.
        int32_t code = 0;
    } cases[] = {
        {"plain_run", {"-t", kFont, "-b", "--level", "0", "--cache", "0", "-i", "a.txt", "--size", "16"}, {}},
        {"unknown_words_in_one_line", {"stray", "-t", kFont, "-help", "--size=16", "--ascii=1", "-", "-r=65", "--x=1"},
         {"not options, ignored: -help (did you mean --help?), --size=16 (write \"--size 16\"), --ascii=1 (write \"--ascii\"), -, "
          "-r=65 (write \"-r 65\"), --x=1"}},
        {"one_unknown_word", {"-t", kFont, "--ascii", "--font"}, {"not an option, ignored: --font"}},
        // Other dashes or case, or one letter off in a longer word: the option it resembles.
        {"near_misses_name_their_option",
         {"-t", kFont, "--ascii", "-bpp", "--zhancom", "--Size", "--zHanComm", "--sise", "-bpp=2", "--colour", "-O", "-x"},
         {"not options, ignored: -bpp (did you mean --bpp?), --zhancom (did you mean --zHanCom?), --Size (did you mean "
          "--size?), --zHanComm (did you mean --zHanCom?), --sise (did you mean --size?), -bpp=2 (write \"--bpp 2\"), "
          "--colour, -O (did you mean -o?), -x"}},
        {"arguments_are_no_words",
         {"-t", kFont, "--symbols", "-x", "-o", "--out", "--fallback", "--size=3", "-i", "-chars.txt"}, {}},
        {"negative_size_is_the_options_error", {"-t", kFont, "--ascii", "--size", "-5"}, {}, -4},
        {"negative_r_is_a_bad_list", {"-t", kFont, "-r", "-5"}, {}, -12},
        {"words_before_an_error_are_named", {"--font", "a.ttf", "--bpp", "3", "--later"},
         {"not an option, ignored: --font"}, -5},
        {"words_without_a_font_are_named", {"--font=a.ttf", "--ascii"},
         {"not an option, ignored: --font=a.ttf"}, -7},
        {"control_bytes_shown_escaped", {"-t", kFont, "--ascii", "-\x1b[1m"}, {"not an option, ignored: -\\e[1m"}},
        {"level_without_b_once", {"-t", kFont, "--ascii", "--level", "1", "--level", "0"},
         {"--level has no effect without -b"}},
        {"cache_after_b_then_c", {"-t", kFont, "--ascii", "-b", "--cache", "5", "-c"},
         {"--cache has no effect without -b"}},
        {"level_and_cache_without_b", {"-t", kFont, "--ascii", "--cache", "5", "--level", "1"},
         {"--level has no effect without -b", "--cache has no effect without -b"}},
        {"cache_with_level_1", {"-t", kFont, "--ascii", "-b", "--level", "1", "--cache", "5"},
         {"--cache has no effect with --level 1 (it sizes the cache of -b --level 0)"}},
        {"read_function_without_b", {"-t", kFont, "--ascii", "--read-function", "board_read"},
         {"--read-function has no effect without -b"}},
        {"read_function_with_b", {"-t", kFont, "--ascii", "--read-function", "board_read", "-b"}, {}},
        {"level_1_alone_is_fine", {"-t", kFont, "--ascii", "-b", "--level", "1"}, {}},
        {"header_with_binfont", {"-t", kFont, "--ascii", "--header", "--binfont"},
         {"--header has no effect with --binfont (no C file to declare)"}},
        {"trim_with_compress", {"-t", kFont, "--ascii", "-b", "--compress", "--trim"},
         {"--trim has no effect with --compress or --binfont (they always leave the empty edges out)"}},
        {"trim_with_binfont", {"-t", kFont, "--ascii", "--trim", "--binfont"},
         {"--trim has no effect with --compress or --binfont (they always leave the empty edges out)"}},
        {"trim_with_c_and_b", {"-t", kFont, "--ascii", "--trim", "-b", "--level", "1"}, {}},
        {"input_twice", {"-t", kFont, "-i", "a.txt", "-i", "b.txt"},
         {"-i given more than once: only the last, b.txt, is read; a.txt is not used"}},
        {"input_three_times", {"-i", "a.txt", "-t", kFont, "-i", "b.txt", "-i", "c.txt"},
         {"-i given more than once: only the last, c.txt, is read; a.txt, b.txt are not used"}},
        {"every_kind_in_order", {"-t", kFont, "-i", "a", "--Level", "--level", "1", "-i", "b"},
         {"not an option, ignored: --Level (did you mean --level?)", "--level has no effect without -b",
          "-i given more than once: only the last, b, is read; a is not used"}},
    };
    for (const Case& c : cases) {
        // Starts again at 0 for each row. warningsOf() fills it in the next line, so the two
        // checks have to stay in this order.
        int32_t code = 0;
        EXPECT_EQ(warningsOf(c.args, &code), c.warnings) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

// A refused or missing value is said with what was seen and what to write;
// the fixed message before it stays as it is.
TEST(ParamErrorDetails, NameTheValueSeenAndTheLegalOnes) {
    // The value is repeated as it was typed, except that an empty one is shown as a pair of quotes
    // and an escape byte as \e, so a terminal prints it and does not act on it. For --stride and
    // --align the line names the setting of this run that stands in the way: --bpp 4, -b or
    // --compress.
    struct Case {
        std::vector<std::string> args;
        int32_t code;
        // Ranges are given by the values that are accepted, so the "8 < size < 256" of the fixed
        // message reads "9 to 255" here.
        std::string detail;
    } cases[] = {
        {{"-t", kFont, "--ascii", "--size"}, -4, "--size has no value after it: write --size PIXELS (PIXELS: 9 to 255)"},
        {{"-t", kFont, "--ascii", "--size", "8"}, -4, "--size 8 is refused: write --size PIXELS (PIXELS: 9 to 255)"},
        {{"-t", kFont, "--ascii", "--size", "16px"}, -4, "--size 16px is refused: write --size PIXELS (PIXELS: 9 to 255)"},
        {{"-t", kFont, "--ascii", "--bpp", "3"}, -5, "--bpp 3 is refused: write --bpp N (N: 1, 2, 4, 8)"},
        {{"-t", kFont, "--ascii", "--level", "2"}, -6, "--level 2 is refused: write --level N (N: 0, 1)"},
        {{"-t", kFont, "--ascii", "-j", "2000"}, -15, "-j 2000 is refused: write -j N (N: 0 to 1024)"},
        {{"-t", kFont, "--ascii", "--stride", "2"}, -21, "--stride 2 is refused: write --stride N (N: 1, 4, 8, 16, 32, 64)"},
        {{"-t", kFont, "--ascii", "--metrics", "Font"}, -14, "--metrics Font is refused: write --metrics M (M: box, font)"},
        {{"-t", kFont, "--ascii", "--hinting", ""}, -18,
         "--hinting \"\" is refused: write --hinting MODE (MODE: font, light, none)"},
        {{"-t", kFont, "--ascii", "-b", "--read-function", "1abc"}, -16,
         "--read-function 1abc is refused: write --read-function NAME (NAME: a C identifier, a letter or _ then "
         "letters, digits and _)"},
        {{"-t", kFont, "--ascii", "--size", "\x1b[2J"}, -4,
         "--size \\e[2J is refused: write --size PIXELS (PIXELS: 9 to 255)"},
        {{"--ascii", "-t"}, -3, "-t has no value after it: write -t FONT"},
        {{"-t", kFont, "--ascii", "--faces"}, -17, "--faces has no value after it: write --faces FONT"},
        {{"-t", kFont, "--ascii", "-r", "9-3"}, -12, ""},  // the fixed message names the item itself
        {{"-t", kFont, "--ascii", "--stride", "16"}, -21,
         "--stride 16 takes effect only with -c --bpp 8 and no --compress, and this run has --bpp 4: change that, "
         "or leave --stride out"},
        {{"-t", kFont, "--ascii", "--bpp", "8", "--align", "4", "-b"}, -22,
         "--align 4 takes effect only with -c --bpp 8 and no --compress, and this run has -b: change that, or leave "
         "--align out"},
        {{"-t", kFont, "--ascii", "--bpp", "8", "--stride", "4", "--compress"}, -21,
         "--stride 4 takes effect only with -c --bpp 8 and no --compress, and this run has --compress: change that, "
         "or leave --stride out"},
    };
    for (const Case& c : cases) {
        Outcome outcome = parse(c.args);
        std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(outcome.code, c.code) << what;
        // This can only show details found by the scan, since parse() copies errorDetail before
        // finishParams runs. The test after this one covers the others.
        EXPECT_EQ(outcome.errorDetail, c.detail) << what;
    }
}

// The errors found once the scan is over get their line from finishErrorDetail.
TEST(ParamErrorDetails, TheChecksAfterTheScan) {
    // A record with its defaults; below, only the path is changed, for the message that quotes it.
    Params p;
    EXPECT_EQ(finishErrorDetail(-7, p), "name the font to convert with -t FONT");
    // Names the eight letter sources, each with a placeholder when it reads an argument. A new
    // source needs its place in this text as well.
    EXPECT_EQ(finishErrorDetail(-8, p),
              "name the letters to convert with at least one of -i TEXT, --ascii, --zHanAll, --zHanCom, --set NAME, "
              "-r LIST, --symbols TEXT, --strings PATH");
    // The state that "-o out/" leads to: a folder that ends in its slash. The message quotes it
    // and puts NAME behind it.
    p.outPath = "out/";
    EXPECT_EQ(finishErrorDetail(-1, p), "-o out/ names a folder but no file: write -o out/NAME");
    // A refused --bpp is found by the scan, which supplies its own detail, so this function has
    // nothing to add and returns an empty text.
    EXPECT_EQ(finishErrorDetail(-5, p), "");
}

// -o ui_font_16.c would otherwise write ui_font_16.c.c with the object ui_font_16_c.
TEST(ParamsOutputName, AKnownExtensionIsTakenOff) {
    // One extension at most is taken off, and only from the very end: "font.c.c" keeps its first
    // .c, and "font.cpp" stays as it is. ".c" stays whole, as no name would be left. Case counts,
    // so .C is not a known extension, and neither is the .2 of "v1.2".
    struct Case {
        // left is what must remain in outFileName, and extension is what the call returns, empty
        // when nothing was taken off.
        std::string name, left, extension;
    } cases[] = {
        {"ui_font_16.c", "ui_font_16", ".c"},  {"han_24.bin", "han_24", ".bin"}, {"ui.fnt", "ui", ".fnt"},
        {"font.h", "font", ".h"},              {"font.c.c", "font.c", ".c"},     {"myFont", "myFont", ""},
        {".c", ".c", ""},                      {"v1.2", "v1.2", ""},             {"font.C", "font.C", ""},
        {"font.cpp", "font.cpp", ""},
    };
    for (const Case& c : cases) {
        Params p;
        p.outFileName = c.name;
        // The call changes the record besides returning the part it removed, so it has to come
        // before the check of the name.
        EXPECT_EQ(takeOffKnownExtension(p), c.extension) << c.name;
        EXPECT_EQ(p.outFileName, c.left) << c.name;
    }
}

}  // namespace
