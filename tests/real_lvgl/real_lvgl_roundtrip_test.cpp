#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/builtin_sets.h"
#include "real_lvgl_support.h"
#include "test_support.h"

using namespace glyphsmith;

// Generated fonts compiled against real LVGL releases and read back through
// LVGL's own font API by tests/real_lvgl/check_real_font.c.

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kSource = GS_SOURCE_DIR;
const std::string kPrepareStub = kSource + "/tests/lvgl/prepare_bin_stub.sh";

enum class Form { Array, BinLevel0, BinLevel1 };

// The letters of one conversion: a built-in set, or the codes written to an -i text.
struct Sample {
    std::string name;
    std::string font;
    int size;
    std::string builtinSet;  // --ascii or --zHanCom, empty for -i
    std::vector<uint32_t> codes;  // every letter the font must hold
    std::string missingGlyphs;  // letters no font has a glyph for: converted as the main font's missing-glyph shape
    std::vector<std::string> fallbacks = {};  // --fallback fonts, in order
    size_t idleFallbacks = 0;                 // how many of the last fallbacks have no letter the others lack
    std::vector<uint32_t> textCodes = {};     // with a built-in set: letters written to an -i text as well
    std::string ranges = {};                  // -r list; its letters are in `codes`
    std::string hinting = {};                 // --hinting, empty for none given
};

// How a round trip spaces its letters: glyphsmith's --metrics, the checker's --adv.
enum class Metrics { Box, Font };

std::string utf8Of(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

Sample dejaVuAscii(int size = 24) {
    Sample sample{size == 24 ? "DejaVuAscii" : "DejaVuAscii" + std::to_string(size) + "px", GS_DEJAVU_SANS, size,
                  "--ascii", {}, ""};
    for (uint32_t code = 0x20; code < 0x7F; ++code) sample.codes.push_back(code);
    return sample;
}

// Han letters spread over the whole unified block, with the full-width
// punctuation of Chinese text: its marks sit high, low or mid-line. Droid Sans
// Fallback has no curly quotes; FreeType gives both its missing-glyph shape.
Sample droidHan() {
    Sample sample{"DroidHan", GS_DROID_FALLBACK, 16, "", {}, "U+201C, U+201D"};
    for (uint32_t i = 0; i < 300; ++i) sample.codes.push_back(0x4E00 + 69 * i);
    for (uint32_t mark : {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0x201C, 0x201D, 0xFF08, 0xFF09, 0x3001,
                          0x300A, 0x300B})
        sample.codes.push_back(mark);
    return sample;
}

// Letters at the edges of the descriptor rules: combining marks drawn left of
// their origin (ofs_x + width below 0, so the advance is 0), marks high above
// and deep below the baseline, a negative bearing (j), the blank space.
Sample dejaVuMarks() {
    return {"DejaVuMarks", GS_DEJAVU_SANS, 24, "", {0x20, 0x5F, 0x6A, 0x2DC, 0x300, 0x301, 0x323, 0x327, 0x332}, ""};
}

// Code points of a UTF-8 text of letters below U+10000.
std::vector<uint32_t> codePointsOf(std::string_view text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        codes.push_back(code);
        i += length;
    }
    return codes;
}

// All 6,763 common Han letters: many glyphs sharing the lookup caches of the
// binary forms, whose .bin spans most of the unified block; at 8 bpp the C
// array's bitmaps pass LVGL's 20-bit index, so it has descriptors of its own.
Sample droidCommonHan() {
    return {"DroidCommonHan", GS_DROID_FALLBACK, 16, "--zHanCom", codePointsOf(CommonHanText), ""};
}

// Latin from DejaVu Sans, the rest from Droid Sans Fallback: --ascii, every
// 20th common Han letter, full-width punctuation, the curly quotes (DejaVu
// has them, Droid does not), and letters neither has: most Hangul (Droid
// keeps only a few syllables such as U+AC00) and private-use letters, one in
// the text and one through -r (with a range of two marks).
Sample dejaVuWithDroid(int size) {
    Sample sample{"DejaVuDroid" + std::to_string(size) + "px", GS_DEJAVU_SANS, size, "--ascii", {},
                  "U+D55C, U+E000, U+F8FF"};
    sample.fallbacks = {GS_DROID_FALLBACK};
    std::vector<uint32_t> han = codePointsOf(CommonHanText);
    for (size_t i = 0; i < han.size(); i += 20) sample.textCodes.push_back(han[i]);
    for (uint32_t code : {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF08, 0xFF09, 0x3001, 0x201C, 0x201D,
                          0xAC00, 0xD55C, 0xF8FF})
        sample.textCodes.push_back(code);
    sample.ranges = "0xE000,0x300A-0x300B";
    for (uint32_t code = 0x20; code < 0x7F; ++code) sample.codes.push_back(code);
    sample.codes.insert(sample.codes.end(), sample.textCodes.begin(), sample.textCodes.end());
    sample.codes.insert(sample.codes.end(), {0xE000, 0x300A, 0x300B});
    return sample;
}

// Three fallbacks: Han letters both Droid and WenQuanYi Micro Hei have come
// from the first (Droid), the circled numbers only the second has from it;
// the third (DejaVu Serif) has only letters the main font has, so it gives none.
Sample dejaVuWithThreeFallbacks() {
    Sample sample{"DejaVuDroidWqySerif", GS_DEJAVU_SANS, 16, "", {0x41, 0x67, 0x4E2D, 0x6587, 0xFF0C, 0x246A, 0x246B},
                  ""};
    sample.fallbacks = {GS_DROID_FALLBACK, GS_FONT_COLLECTION, GS_DEJAVU_SERIF};
    sample.idleFallbacks = 1;
    return sample;
}

// All 6,763 common Han letters from the fallback, ASCII from the main font.
Sample dejaVuWithDroidCommonHan() {
    Sample sample{"DejaVuDroidCommonHan", GS_DEJAVU_SANS, 16, "--ascii --zHanCom", codePointsOf(CommonHanText), ""};
    sample.fallbacks = {GS_DROID_FALLBACK};
    for (uint32_t code = 0x20; code < 0x7F; ++code) sample.codes.push_back(code);
    return sample;
}

// Face 2 of Noto Sans CJK, its Simplified Chinese face, given as FONT#2.
const std::string kNotoSc = std::string(GS_NOTO_CJK) + "#2";

// 200 GB 2312 letters spread over the set, with letters whose Japanese form
// (face 0) differs from the Chinese: 骨 说 边 写 过 角.
std::vector<uint32_t> chineseFormLetters() {
    std::vector<uint32_t> codes = {0x9AA8, 0x8BF4, 0x8FB9, 0x5199, 0x8FC7, 0x89D2};
    std::vector<uint32_t> han = codePointsOf(CommonHanText);
    for (size_t i = 0; codes.size() < 200; i += 34)
        if (std::find(codes.begin(), codes.end(), han[i]) == codes.end()) codes.push_back(han[i]);
    return codes;
}

Sample notoSimplifiedChinese(const std::string& hinting = "") {
    Sample sample{"NotoSc" + hinting, kNotoSc, 16, "", chineseFormLetters(), ""};
    sample.hinting = hinting;
    return sample;
}

// Latin from DejaVu Sans, Han letters from the fallback's Simplified Chinese face.
Sample dejaVuWithNotoSc() {
    Sample sample{"DejaVuNotoSc", GS_DEJAVU_SANS, 16, "--ascii", {}, ""};
    sample.fallbacks = {kNotoSc};
    sample.textCodes = chineseFormLetters();
    for (uint32_t code = 0x20; code < 0x7F; ++code) sample.codes.push_back(code);
    sample.codes.insert(sample.codes.end(), sample.textCodes.begin(), sample.textCodes.end());
    return sample;
}

Sample dejaVuAsciiHinted(const std::string& hinting) {
    Sample sample = dejaVuAscii(16);
    sample.name += hinting;
    sample.hinting = hinting;
    return sample;
}

struct RoundTrip {
    std::string name;
    std::string version;
    Form form;
    int bpp;
    Sample sample;
    Metrics metrics = Metrics::Box;
    std::string cache = "";  // a level-0 --cache size, empty for the default
    bool compress = false;   // --compress
    bool readFunction = false;  // -b --read-function: the stub compiled as generated, over read_function.c
    std::pair<int, int> layout = {1, 1};  // --stride, --align
    bool trim = false;  // --trim
};

bool laidOut(const RoundTrip& c) { return c.layout != std::pair{1, 1}; }

void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

// A converted font, ready to build: its .c (stub prepared for -b), its .bin.
struct GeneratedFont {
    std::string source;
    std::string bin;  // empty for -c
    std::string readBufferBytes;  // --read-function: the size of the stub's own buffer
};

std::string formOptions(Form form) {
    switch (form) {
    case Form::Array: return "-c";
    case Form::BinLevel0: return "-b --level 0";
    case Form::BinLevel1: return "-b --level 1";
    }
    return "";
}

std::string codeFile(const std::vector<uint32_t>& codes) {
    std::string text;
    for (uint32_t code : codes) text += std::to_string(code) + "\n";
    return text;
}

// Converts the case's letters into dir/font.c (object `font`) and, for -b, dir/font.bin.
CommandResult convert(const RoundTrip& c, const TempDir& dir) {
    std::string letters = c.sample.builtinSet;
    const std::vector<uint32_t>& textCodes = letters.empty() ? c.sample.codes : c.sample.textCodes;
    if (!textCodes.empty()) {
        std::string text;
        for (uint32_t code : textCodes) text += utf8Of(code);
        writeFileBytes(dir.file("letters.txt"), text);
        letters += " -i " + shellQuote(dir.file("letters.txt"));
    }
    if (!c.sample.ranges.empty()) letters += " -r " + c.sample.ranges;
    for (const std::string& fallback : c.sample.fallbacks) letters += " --fallback " + shellQuote(fallback);
    if (c.metrics == Metrics::Font) letters += " --metrics font";
    if (!c.cache.empty()) letters += " --cache " + c.cache;
    if (c.compress) letters += " --compress";
    if (c.trim) letters += " --trim";
    if (laidOut(c))
        letters += " --stride " + std::to_string(c.layout.first) + " --align " + std::to_string(c.layout.second);
    if (!c.sample.hinting.empty()) letters += " --hinting " + c.sample.hinting;
    if (c.readFunction) letters += " --read-function harness_read_bin";
    return runCommand(shellQuote(kTool) + " -t " + shellQuote(c.sample.font) + " " + letters + " --size " +
                      std::to_string(c.sample.size) + " --bpp " + std::to_string(c.bpp) + " " +
                      formOptions(c.form) + " -o " + shellQuote(dir.file("font")));
}

// The stub of a -b font gets its read function, as its user would write one.
CommandResult prepare(const RoundTrip& c, const TempDir& dir, GeneratedFont* font) {
    font->source = dir.file("font.c");
    if (c.form == Form::Array) return CommandResult{0, "", ""};
    font->bin = dir.file("font.bin");
    if (c.readFunction) {  // nothing to finish: the stub compiles as it is, warning-free
        std::smatch buffer;
        std::string text = readFileBytes(font->source);
        if (!std::regex_search(text, buffer, std::regex(R"(\nstatic uint8_t __g_font_buf\[([0-9]+)\];\n)")))
            return CommandResult{1, "", "no static uint8_t __g_font_buf[N]; in the stub"};
        font->readBufferBytes = buffer[1].str();
        return compileStrict(c.version, "cc", font->source);
    }
    font->source = dir.file("font_prepared.c");
    return runCommand("sh " + shellQuote(kPrepareStub) + " " + shellQuote(dir.file("font.c")) + " " +
                      shellQuote(font->source));
}

CommandResult buildChecker(const RoundTrip& c, const TempDir& dir, const GeneratedFont& font) {
    std::vector<std::string> sources = {font.source, kSource + "/tests/real_lvgl/check_real_font.c",
                                        kSource + "/tests/lvgl/font_check_common.c",
                                        kSource + "/tests/lvgl/glyph_reference.c", kSource + "/tests/lvgl/bin_source.c"};
    std::string flags = "-DFONT_OBJECT=font";
    if (!font.readBufferBytes.empty()) {
        sources.push_back(kSource + "/tests/real_lvgl/read_function.c");
        flags += " -DGS_READ_BUFFER_BYTES=" + font.readBufferBytes;
    }
    return buildWithLvgl(c.version, dir.file("check_real_font"), sources, flags);
}

CommandResult runChecker(const RoundTrip& c, const TempDir& dir, const GeneratedFont& font) {
    std::string command = shellQuote(dir.file("check_real_font"));
    if (!font.bin.empty()) command += " --bin=" + shellQuote(font.bin);
    for (const std::string& fallback : c.sample.fallbacks) command += " --fallback=" + shellQuote(fallback);
    if (c.metrics == Metrics::Font) command += " --adv=font";
    if (c.compress) command += " --compressed";
    if (c.compress || c.trim) command += " --trimmed";  // a compressed font stores no empty edge either
    if (laidOut(c))
        command += " --in-place=" + std::to_string(c.layout.first) + "," + std::to_string(c.layout.second);
    if (!c.sample.hinting.empty()) command += " --hinting=" + c.sample.hinting;
    return runCommand(command + " " + shellQuote(c.sample.font) + " " + std::to_string(c.sample.size) + " " +
                      std::to_string(c.bpp) + " " + shellQuote(dir.file("codes.txt")));
}

// The figure of a checker line "NAME: N", -1 when there is none.
long checkerFigure(const std::string& out, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(out, match, std::regex("(^|\n)" + name + ": ([0-9]+)\n"))) return -1;
    return std::stol(match[2].str());
}

std::string lettersWord(long count) { return count == 1 ? " letter" : " letters"; }

// What glyphsmith's standard error must hold, given where the checker saw the
// letters come from: a note per fallback that gave letters, then the warning
// naming the letters no font has; nothing else. One fault per line, empty when right.
std::string stderrFaults(const Sample& sample, const std::string& err, const std::string& checkerOut) {
    std::vector<std::string> expected;
    // a collection named without #N says which face it took, when it is opened
    for (const std::string& font : sample.fallbacks)
        if (font == GS_FONT_COLLECTION)
            expected.push_back("glyphsmith: note: " + font +
                               " holds 2 faces and face 0, WenQuanYi Micro Hei Regular, is taken; FONT#N takes face N, "
                               "--faces FONT lists them");
    for (size_t i = 1; i <= sample.fallbacks.size(); ++i) {
        long count = checkerFigure(checkerOut, "letters from font " + std::to_string(i));
        if (count != 0)
            expected.push_back("glyphsmith: note: " + std::to_string(count) + lettersWord(count) +
                               " taken from the fallback font " + sample.fallbacks[i - 1]);
    }
    long missing = checkerFigure(checkerOut, "letters no font has");
    std::string missingStart;
    if (missing != 0) {
        missingStart = "glyphsmith: warning: " +
                       std::string(sample.fallbacks.empty() ? "the font has no glyph" : "no font has a glyph") +
                       " for " + std::to_string(missing) + lettersWord(missing) + " (" + sample.missingGlyphs + ")";
        expected.push_back(missingStart);
    }
    std::vector<std::string> lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    std::string faults;
    for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        std::string got = i < lines.size() ? lines[i] : "(nothing)";
        std::string want = i < expected.size() ? expected[i] : "(nothing)";
        bool same = got == want || (want == missingStart && got.rfind(want + ";", 0) == 0);
        if (!same) faults += "line " + std::to_string(i + 1) + ": \"" + got + "\", expected \"" + want + "\"\n";
    }
    return faults;
}

// The generated .c names each fallback that gave letters in a comment before the font object.
std::string fallbackCommentFaults(const Sample& sample, const std::string& source, const std::string& checkerOut) {
    size_t object = source.find("\nlv_font_t font = {");
    if (object == std::string::npos) return "no font object \"lv_font_t font = {\"\n";
    std::string faults;
    for (size_t i = 1; i <= sample.fallbacks.size(); ++i) {
        const std::string& path = sample.fallbacks[i - 1];
        std::string line = "\n//fallback font: " + path.substr(path.find_last_of('/') + 1) + "\n";
        size_t at = source.find(line);
        bool gave = checkerFigure(checkerOut, "letters from font " + std::to_string(i)) > 0;
        if (gave && (at == std::string::npos || at > object))
            faults += "no comment line \"" + line.substr(1, line.size() - 2) + "\" before the font object\n";
        if (!gave && at != std::string::npos) faults += "a comment names " + path + ", which gave no letter\n";
    }
    return faults;
}

class RealLvglRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(RealLvglRoundTrip, LvglServesEveryGlyphAsFreeTypeDrawsIt) {
    const RoundTrip& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    TempDir dir;
    CommandResult conversion = convert(c, dir);
    ASSERT_EQ(conversion.exitStatus, 0) << conversion.out << conversion.err;
    GeneratedFont font;
    CommandResult prepared = prepare(c, dir, &font);
    ASSERT_EQ(prepared.exitStatus, 0) << prepared.err;
    writeFileBytes(dir.file("codes.txt"), codeFile(c.sample.codes));

    CommandResult build = buildChecker(c, dir, font);
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    CommandResult check = runChecker(c, dir, font);
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("checked " + std::to_string(c.sample.codes.size()) + " glyphs, 0 mismatches"),
              std::string::npos)
        << check.out;
    std::string err = conversion.err;
    if (c.compress) {  // one line first: the bitmap bytes before and after, fewer after
        std::smatch note;
        ASSERT_TRUE(std::regex_search(err, note, std::regex("^glyphsmith: note: --compress: glyph bitmaps ([0-9]+) bytes "
                                                            "before, ([0-9]+) bytes after \\([0-9.]+\\)\n")))
            << err;
        EXPECT_LT(std::stoll(note[2].str()), std::stoll(note[1].str())) << err;
        err = note.suffix().str();
    }
    if (laidOut(c)) {  // one line first: the bitmap bytes without and with the padding
        std::smatch note;
        ASSERT_TRUE(std::regex_search(err, note, std::regex("^glyphsmith: note: --stride [0-9]+ --align [0-9]+: glyph "
                                                            "bitmaps ([0-9]+) bytes, ([0-9]+) with the padding [^\n]*\n")))
            << err;
        EXPECT_GE(std::stoll(note[2].str()), std::stoll(note[1].str())) << err;
        err = note.suffix().str();
    }
    EXPECT_EQ(check.out.find("glyphs read in place: checked") != std::string::npos,
              laidOut(c) && c.version != "8.3.11" && c.version != "9.2.2")
        << check.out;
    EXPECT_EQ(stderrFaults(c.sample, err, check.out), "") << conversion.err << check.out;
    EXPECT_EQ(fallbackCommentFaults(c.sample, readFileBytes(dir.file("font.c")), check.out), "");
    // the fallbacks give letters as the sample means them to, so the notes and comments above are seen
    for (size_t i = 1; i <= c.sample.fallbacks.size(); ++i)
        EXPECT_EQ(checkerFigure(check.out, "letters from font " + std::to_string(i)) > 0,
                  i + c.sample.idleFallbacks <= c.sample.fallbacks.size())
            << "fallback " << i << "\n" << check.out;
    EXPECT_EQ(checkerFigure(check.out, "letters no font has") > 0, !c.sample.missingGlyphs.empty()) << check.out;
}

std::string versionName(const std::string& version) { return "Lvgl" + versionInName(version); }

// The round trips are a cover of versions x forms x depths x samples and of
// each option's cases: every version meets every form at every depth, plain
// and compressed, and every sample, option case and version meet each other
// in some case, the choices rotated through the other dimensions. With
// GS_REAL_LVGL_FULL set in the environment they are the whole cross product.
bool fullCrossProduct() {
    static const bool full = std::getenv("GS_REAL_LVGL_FULL") != nullptr;
    return full;
}

// Whether the cover takes choice `choice` of `count` where the other
// dimensions' indexes add up to `rotation`: each of them once per `count`.
bool covered(size_t rotation, size_t choice, size_t count) {
    return fullCrossProduct() || rotation % count == choice;
}

std::vector<RoundTrip> roundTrips() {
    const char* formNames[] = {"Array", "BinLevel0", "BinLevel1"};
    const Form forms[] = {Form::Array, Form::BinLevel0, Form::BinLevel1};
    const int depths[] = {1, 2, 4, 8};
    std::vector<RoundTrip> cases;
    auto formName = [&](Form form) { return std::string(formNames[static_cast<int>(form)]); };
    // every form and depth, plain and compressed (9 px has glyphs too small to shrink, stored raw)
    for (bool compress : {false, true}) {
        const std::vector<Sample> samples = compress ? std::vector<Sample>{dejaVuAscii(), dejaVuAscii(9), droidHan(), droidCommonHan()}
                                                     : std::vector<Sample>{dejaVuAscii(), droidHan(), dejaVuMarks(), droidCommonHan()};
        for (size_t v = 0; v < kLvglVersions.size(); ++v)
            for (size_t f = 0; f < 3; ++f)
                for (size_t d = 0; d < 4; ++d)
                    for (size_t s = 0; s < samples.size(); ++s) {
                        const Sample& sample = samples[s];
                        if (!covered(v + f + d, s, samples.size()))
                            continue;
                        cases.push_back({versionName(kLvglVersions[v]) + "_" + formNames[f] + "_" + sample.name + "_" +
                                             std::to_string(depths[d]) + "bpp" + (compress ? "_Compressed" : ""),
                                         kLvglVersions[v], forms[f], depths[d], sample, Metrics::Box, "", compress});
                    }
    }
    // the smallest size at the sparsest depth, a large one at the densest
    const std::pair<int, int> extremes[] = {{9, 1}, {120, 8}};
    for (size_t v = 0; v < kLvglVersions.size(); ++v)
        for (size_t f = 0; f < 3; ++f)
            for (size_t e = 0; e < 2; ++e) {
                if (!covered(v + e, f, 3)) continue;
                auto [size, bpp] = extremes[e];
                cases.push_back({versionName(kLvglVersions[v]) + "_" + formNames[f] + "_" + dejaVuAscii(size).name + "_" +
                                     std::to_string(bpp) + "bpp",
                                 kLvglVersions[v], forms[f], bpp, dejaVuAscii(size)});
            }
    // fallback fonts in every form, at the depths' extremes too, and the font's own advances
    struct Extra {
        Form form;
        int bpp;
        Sample sample;
        Metrics metrics;
    };
    std::vector<Extra> extras;
    for (Form form : forms) {
        for (Metrics metrics : {Metrics::Box, Metrics::Font}) extras.push_back({form, 4, dejaVuWithDroid(16), metrics});
        extras.push_back({form, 4, dejaVuMarks(), Metrics::Font});
    }
    extras.push_back({Form::BinLevel0, 1, dejaVuWithDroid(16), Metrics::Box});
    extras.push_back({Form::BinLevel1, 1, dejaVuWithDroid(16), Metrics::Font});
    extras.push_back({Form::Array, 8, dejaVuWithDroid(24), Metrics::Box});
    extras.push_back({Form::Array, 8, dejaVuWithDroid(24), Metrics::Font});
    extras.push_back({Form::Array, 1, dejaVuAscii(9), Metrics::Font});
    extras.push_back({Form::Array, 4, dejaVuWithThreeFallbacks(), Metrics::Box});
    extras.push_back({Form::BinLevel0, 4, dejaVuWithDroidCommonHan(), Metrics::Box});
    extras.push_back({Form::BinLevel1, 4, dejaVuWithDroidCommonHan(), Metrics::Font});
    // a collection's face, as the main font and as a fallback; the hinting modes
    extras.push_back({Form::Array, 4, notoSimplifiedChinese(), Metrics::Box});
    extras.push_back({Form::BinLevel1, 1, notoSimplifiedChinese(), Metrics::Font});
    extras.push_back({Form::Array, 4, dejaVuWithNotoSc(), Metrics::Box});
    extras.push_back({Form::BinLevel0, 4, dejaVuWithNotoSc(), Metrics::Font});
    for (const char* hinting : {"light", "none"}) {
        for (int bpp : {1, 4}) extras.push_back({Form::Array, bpp, dejaVuAsciiHinted(hinting), Metrics::Font});
        extras.push_back({Form::BinLevel0, 4, notoSimplifiedChinese(hinting), Metrics::Box});
    }
    extras.push_back({Form::BinLevel1, 1, notoSimplifiedChinese("light"), Metrics::Box});
    for (size_t v = 0; v < kLvglVersions.size(); ++v)
        for (size_t x = 0; x < extras.size(); ++x) {
            const Extra& e = extras[x];
            if (!covered(x, v, kLvglVersions.size())) continue;
            std::string spacing = e.metrics == Metrics::Font ? "_FontMetrics" : "";
            cases.push_back({versionName(kLvglVersions[v]) + "_" + formName(e.form) + "_" + e.sample.name + "_" +
                                 std::to_string(e.bpp) + "bpp" + spacing,
                             kLvglVersions[v], e.form, e.bpp, e.sample, e.metrics});
        }
    // 8 bpp glyphs laid out for LVGL 9.3 and later to read in place; LVGL 8 and 9.2 read the same file as a plain font
    const std::pair<int, int> layouts[] = {{16, 16}, {4, 1}, {1, 64}, {64, 4}};
    const Sample laidOutSamples[] = {dejaVuAscii(), droidHan(), dejaVuMarks(), dejaVuAscii(120)};
    for (size_t v = 0; v < kLvglVersions.size(); ++v)
        for (size_t l = 0; l < 4; ++l)
            for (size_t s = 0; s < 4; ++s) {
                if (!covered(v + l, s, 4)) continue;
                auto [stride, align] = layouts[l];
                const Sample& sample = laidOutSamples[s];
                cases.push_back({versionName(kLvglVersions[v]) + "_Array_" + sample.name + "_8bpp_Stride" +
                                     std::to_string(stride) + "_Align" + std::to_string(align),
                                 kLvglVersions[v], Form::Array, 8, sample, Metrics::Box, "", false, false, {stride, align}});
            }
    // every form and depth with --trim, and the rows laid out for LVGL 9.3 with it
    const Sample trimmedSamples[] = {dejaVuAscii(), droidHan(), dejaVuMarks(), droidCommonHan()};
    for (size_t v = 0; v < kLvglVersions.size(); ++v) {
        for (size_t f = 0; f < 3; ++f)
            for (size_t d = 0; d < 4; ++d)
                for (size_t s = 0; s < 4; ++s) {
                    if (!covered(v + f + d, s, 4)) continue;
                    RoundTrip trimmed{versionName(kLvglVersions[v]) + "_" + formNames[f] + "_" + trimmedSamples[s].name + "_" +
                                          std::to_string(depths[d]) + "bpp_Trimmed",
                                      kLvglVersions[v], forms[f], depths[d], trimmedSamples[s]};
                    trimmed.trim = true;
                    cases.push_back(trimmed);
                }
        RoundTrip laid{versionName(kLvglVersions[v]) + "_Array_DroidHan_8bpp_Stride16_Align16_Trimmed", kLvglVersions[v],
                       Form::Array, 8, droidHan(), Metrics::Box, "", false, false, {16, 16}};
        laid.trim = true;
        cases.push_back(laid);
    }
    const char* caches[] = {"0", "1"};
    for (size_t v = 0; v < kLvglVersions.size(); ++v)
        for (size_t c = 0; c < 2; ++c)
            if (covered(v, c, 2))
                cases.push_back({versionName(kLvglVersions[v]) + "_BinLevel0_DroidHan_4bpp_Cache" + caches[c] + "_Compressed",
                                 kLvglVersions[v], Form::BinLevel0, 4, droidHan(), Metrics::Box, caches[c], true});
    // the stub as generated with --read-function, at both levels, raw and compressed, and a large .bin
    for (size_t v = 0; v < kLvglVersions.size(); ++v) {
        const std::string& version = kLvglVersions[v];
        for (Form form : {Form::BinLevel0, Form::BinLevel1})
            for (bool compress : {false, true})
                if (covered(v, compress ? 1 : 0, 2))
                    cases.push_back({versionName(version) + "_" + formName(form) + "_DejaVuAscii_4bpp_ReadFunction" +
                                         (compress ? "_Compressed" : ""),
                                     version, form, 4, dejaVuAscii(), Metrics::Box, "", compress, true});
        if (covered(v, 0, 2))
            cases.push_back({versionName(version) + "_BinLevel0_DroidCommonHan_2bpp_Cache0_ReadFunction", version,
                             Form::BinLevel0, 2, droidCommonHan(), Metrics::Box, "0", false, true});
        if (covered(v, 1, 2))
            cases.push_back({versionName(version) + "_BinLevel1_DejaVuDroid16px_1bpp_FontMetrics_ReadFunction", version,
                             Form::BinLevel1, 1, dejaVuWithDroid(16), Metrics::Font, "", false, true});
    }
    // the level-0 descriptor cache left out, and of one entry that every letter shares
    const Sample cachedSamples[] = {dejaVuAscii(), droidCommonHan()};
    for (size_t v = 0; v < kLvglVersions.size(); ++v)
        for (size_t c = 0; c < 2; ++c)
            for (size_t s = 0; s < 2; ++s)
                if (covered(v, c * 2 + s, 4))
                    cases.push_back({versionName(kLvglVersions[v]) + "_BinLevel0_" + cachedSamples[s].name + "_4bpp_Cache" +
                                         caches[c],
                                     kLvglVersions[v], Form::BinLevel0, 4, cachedSamples[s], Metrics::Box, caches[c]});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglRoundTrip, testing::ValuesIn(roundTrips()),
                         [](const auto& info) { return info.param.name; });

// The checker itself must see a damaged font or a wrong claim about one.
struct Damage {
    std::string name;
    Form form;
    std::string pattern;                               // first match in the generated .c is replaced
    std::function<std::string(const std::smatch&)> replacement;
    uint32_t extraExpectedCode;                        // a letter claimed to be in the font, 0 for none
    std::string report;                                // what the checker must say
    bool lvgl9Only = false;                            // the damaged text is in the LVGL 9 branch
};

struct DamageCase {
    std::string version;
    Damage damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << versionName(c.version) << "_" << c.damage.name; }

std::string plusOne(const std::string& prefix, const std::smatch& m, const std::string& suffix) {
    return prefix + std::to_string(std::stoi(m[1].str()) + 1) + suffix;
}

std::vector<Damage> damages() {
    return {
        {"BitmapByte", Form::Array, R"(/\* A \*/\n((?:0x00, )*)0x([0-9a-f]{2}))",
         [](const std::smatch& m) {
             char hex[8];
             std::snprintf(hex, sizeof hex, "0x%02x", std::stoi(m[2].str(), nullptr, 16) ^ 0x10);
             return "/* A */\n" + m[1].str() + hex;
         },
         0, "bitmap differs"},
        {"OffsetY", Form::BinLevel1, R"(\.ofs_y = (-?[0-9]+)\},/\*\(A\)\*/)",
         [](const std::smatch& m) { return plusOne(".ofs_y = ", m, "},/*(A)*/"); }, 0, "ofs_y"},
        {"LineHeight", Form::Array, R"(\.line_height = ([0-9]+),)",
         [](const std::smatch& m) { return plusOne(".line_height = ", m, ","); }, 0, "line_height"},
        {"SmallReadBuffer", Form::BinLevel0, R"(//static uint8_t __g_font_buf\[([0-9]+)\];)",
         [](const std::smatch& m) {
             return "//static uint8_t __g_font_buf[" + std::to_string(std::stoi(m[1].str()) / 2) + "];";
         },
         0, "exceeds the declared buffer"},
        {"MissingLetter", Form::BinLevel0, "", nullptr, 0x4E00, "refuses an expected letter"},
        {"RowsWithoutPadding", Form::Array, R"(stride = draw_buf->header\.stride;)",
         [](const std::smatch&) { return std::string("stride = box_w;"); }, 0, "into padded rows", true},
    };
}

class RealLvglCheckerCatches : public testing::TestWithParam<DamageCase> {};

TEST_P(RealLvglCheckerCatches, DamagedFont) {
    const DamageCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    RoundTrip trip{"", c.version, c.damage.form, 4, dejaVuAscii()};
    TempDir dir;
    CommandResult conversion = convert(trip, dir);
    ASSERT_EQ(conversion.exitStatus, 0) << conversion.out << conversion.err;
    if (c.damage.replacement) {
        std::string text = readFileBytes(dir.file("font.c"));
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, std::regex(c.damage.pattern))) << c.damage.pattern;
        writeFileBytes(dir.file("font.c"), match.prefix().str() + c.damage.replacement(match) + match.suffix().str());
    }
    GeneratedFont font;
    ASSERT_EQ(prepare(trip, dir, &font).exitStatus, 0);
    std::vector<uint32_t> codes = trip.sample.codes;
    if (c.damage.extraExpectedCode != 0) codes.push_back(c.damage.extraExpectedCode);
    writeFileBytes(dir.file("codes.txt"), codeFile(codes));

    CommandResult build = buildChecker(trip, dir, font);
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    CommandResult check = runChecker(trip, dir, font);
    EXPECT_EQ(check.exitStatus, 1) << check.out << check.err;
    EXPECT_NE(check.out.find(c.damage.report), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find(", 0 mismatches"), std::string::npos) << check.out;
}

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> cases;
    for (const std::string& version : kLvglVersions)
        for (const Damage& damage : damages())
            if (!damage.lvgl9Only || version[0] != '8') cases.push_back({version, damage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglCheckerCatches, testing::ValuesIn(damageCases()),
                         [](const auto& info) { return versionName(info.param.version) + "_" + info.param.damage.name; });

// The checker must tell the fonts and spacing rules apart: a font converted
// one way and checked as if converted another.
struct WrongClaim {
    std::string name;
    Sample converted;
    Metrics convertedMetrics;
    std::vector<std::string> claimedFallbacks;
    Metrics claimedMetrics;
    std::string report;  // what the checker must say
    std::string claimedHinting = "";  // --hinting claimed instead of the converted one, empty: the same
};

std::vector<WrongClaim> wrongClaims() {
    Sample threeFallbacks = dejaVuWithThreeFallbacks();
    std::vector<std::string> swapped = threeFallbacks.fallbacks;
    std::swap(swapped[0], swapped[1]);
    return {
        {"FallbackLettersCheckedAgainstTheMainFont", dejaVuWithDroid(16), Metrics::Box, {}, Metrics::Box, "box_h"},
        {"FallbacksInTheWrongOrder", threeFallbacks, Metrics::Box, swapped, Metrics::Box, "bitmap differs"},
        {"BoxSpacingCheckedAsTheFonts", dejaVuAscii(), Metrics::Box, {}, Metrics::Font,
         "the font's rounded hinted advance"},
        {"BoxLineCheckedAsTheFonts", dejaVuAscii(), Metrics::Box, {}, Metrics::Font, "from the main font's line"},
        {"FontSpacingCheckedAsTheBox", dejaVuAscii(), Metrics::Font, {}, Metrics::Box, "ofs_x plus width"},
        {"ChineseFaceCheckedAsTheJapanese", dejaVuWithNotoSc(), Metrics::Box, {GS_NOTO_CJK}, Metrics::Box,
         "bitmap differs"},
        {"LightHintingCheckedAsTheFonts", dejaVuAsciiHinted("light"), Metrics::Box, {}, Metrics::Box,
         "bitmap differs", "font"},
        {"NoHintingCheckedAsLight", dejaVuAsciiHinted("none"), Metrics::Box, {}, Metrics::Box, "bitmap differs",
         "light"},
    };
}

struct WrongClaimCase {
    std::string version;
    WrongClaim claim;
};

void PrintTo(const WrongClaimCase& c, std::ostream* out) { *out << versionName(c.version) << "_" << c.claim.name; }

class RealLvglCheckerTellsApart : public testing::TestWithParam<WrongClaimCase> {};

TEST_P(RealLvglCheckerTellsApart, FontsAndSpacingRules) {
    const WrongClaimCase& c = GetParam();
    if (!isLvglBuilt(c.version)) GTEST_SKIP() << lvglMissingMessage(c.version);
    RoundTrip made{"", c.version, Form::Array, 4, c.claim.converted, c.claim.convertedMetrics};
    RoundTrip claimed = made;
    claimed.sample.fallbacks = c.claim.claimedFallbacks;
    claimed.metrics = c.claim.claimedMetrics;
    if (!c.claim.claimedHinting.empty()) claimed.sample.hinting = c.claim.claimedHinting;
    TempDir dir;
    CommandResult conversion = convert(made, dir);
    ASSERT_EQ(conversion.exitStatus, 0) << conversion.out << conversion.err;
    GeneratedFont font;
    ASSERT_EQ(prepare(made, dir, &font).exitStatus, 0);
    writeFileBytes(dir.file("codes.txt"), codeFile(made.sample.codes));
    CommandResult build = buildChecker(made, dir, font);
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    CommandResult right = runChecker(made, dir, font);
    EXPECT_EQ(right.exitStatus, 0) << right.out << right.err;
    CommandResult wrong = runChecker(claimed, dir, font);
    EXPECT_EQ(wrong.exitStatus, 1) << wrong.out << wrong.err;
    EXPECT_NE(wrong.out.find(c.claim.report), std::string::npos) << wrong.out;
}

std::vector<WrongClaimCase> wrongClaimCases() {
    std::vector<WrongClaimCase> cases;
    for (const std::string& version : kLvglVersions)
        for (const WrongClaim& claim : wrongClaims()) cases.push_back({version, claim});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealLvglCheckerTellsApart, testing::ValuesIn(wrongClaimCases()),
                         [](const auto& info) {
                             return versionName(info.param.version) + "_" + info.param.claim.name;
                         });

// A font that does not compile fails the build loudly, with the start of the log.
TEST(BuildWithLvgl, ACompileErrorFailsWithTheStartOfTheLog) {
    std::vector<std::string> versions = builtLvglVersions();
    if (versions.empty()) GTEST_SKIP() << lvglMissingMessage(kLvglVersions.front());
    TempDir dir;
    std::string broken = "#include \"lvgl.h\"\n";
    for (int i = 0; i < 60; ++i) broken += "lv_font_t broken_" + std::to_string(i) + " = { .no_such_member = 1 };\n";
    writeFileBytes(dir.file("broken.c"), broken);
    CommandResult build = buildWithLvgl(versions.front(), dir.file("broken"), {dir.file("broken.c")});
    EXPECT_EQ(build.exitStatus, 1) << build.err;
    EXPECT_FALSE(fileExists(dir.file("broken")));
    EXPECT_NE(build.err.find("no_such_member"), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("more lines)"), std::string::npos) << build.err;
    size_t lines = 0;
    for (char ch : build.err) lines += ch == '\n';
    EXPECT_EQ(lines, 42u) << build.err;  // what failed, 40 lines of the log, how many more
}

}  // namespace
