// The character text as editors save it: UTF-8 with or without its
// byte-order mark, UTF-16 after its mark, and text in other encodings refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charset/letter_list.h"
#include "charset/letter_tally.h"
#include "charset/text_encoding.h"

using namespace glyphsmith;

namespace {

using Codes = std::vector<uint32_t>;

struct EncodedCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    Codes codes;             // in text order
    long errorOffset = -1;   // -1: valid
    uint64_t errorLine = 0;
};

// GoogleTest finds this by argument type and prints the case's name when a test fails, not the
// struct's bytes.
void PrintTo(const EncodedCase& c, std::ostream* out) { *out << c.name; }

constexpr auto kUtf8 = TextEncoding::Utf8;
constexpr auto kLE = TextEncoding::Utf16LE;
constexpr auto kBE = TextEncoding::Utf16BE;
// Built by count, because a string made from the literal "\0" would be empty. It precedes the
// table, whose initialisation uses it.
const std::string kNul(1, '\0');

const EncodedCase kCases[] = {
    {"EmptyText", "", kUtf8, {}},
    {"Utf8WithoutMark", "A\xC3\xA9", kUtf8, {'A', 0xE9}},
    {"Utf8MarkIsNoLetter", "\xEF\xBB\xBF" "A\xE4\xB8\xAD", kUtf8, {'A', 0x4E2D}},
    {"Utf8MarkAlone", "\xEF\xBB\xBF", kUtf8, {}},
    {"SecondMarkIsALetter", "\xEF\xBB\xBF\xEF\xBB\xBF" "A", kUtf8, {0xFEFF, 'A'}},
    {"Utf8MarkCutShort", "\xEF\xBB", kUtf8, {}, 0, 1},
    {"Utf8MarkStartThenAscii", "\xEF" "AB", kUtf8, {}, 0, 1},
    {"ErrorOffsetCountsTheMark", "\xEF\xBB\xBF" "AB\xFF", kUtf8, {'A', 'B'}, 5, 1},
    {"ZeroByteEndsUtf8", "A" + kNul + "\xFF", kUtf8, {'A'}},
    {"LoneFF", "\xFF", kUtf8, {}, 0, 1},
    {"FFThenAscii", "\xFF" "A", kUtf8, {}, 0, 1},
    {"LineOfTheFirstBadByte", "a\nb\r\nc\xFF\n", kUtf8, {'a', '\n', 'b', '\r', '\n', 'c'}, 6, 3},
    // 中文 as Notepad's "ANSI" saves it on a Chinese Windows.
    {"GbkText", "AB\n\xD6\xD0\xCE\xC4", kUtf8, {'A', 'B', '\n'}, 3, 2},
    {"Utf16LE", std::string("\xFF\xFE" "A\0\x2D\x4E\n\0", 8), kLE, {'A', 0x4E2D, '\n'}},
    {"Utf16BE", std::string("\xFE\xFF\0A\x4E\x2D", 6), kBE, {'A', 0x4E2D}},
    {"Utf16MarkAlone", "\xFF\xFE", kLE, {}},
    {"Utf16LaterMarkIsALetter", std::string("\xFE\xFF\xFE\xFF\0A", 6), kBE, {0xFEFF, 'A'}},
    {"Utf16PairIsOneLetter", std::string("\xFF\xFE\x3D\xD8\x00\xDE" "B\0", 8), kLE, {0x1F600, 'B'}},
    {"Utf16PairsBigEndian", std::string("\xFE\xFF\xD8\x3D\xDE\x00\xD8\x00\xDC\x00\xDB\xFF\xDF\xFF", 14), kBE,
     {0x1F600, 0x10000, 0x10FFFF}},
    {"Utf8FourByteLetter", "\xEF\xBB\xBF\xF0\xA0\xAE\x9F", kUtf8, {0x20B9F}},
    {"Utf16LoneLowSurrogate", std::string("\xFF\xFE" "A\0\n\0\x00\xDC", 8), kLE, {'A', '\n'}, 6, 2},
    {"Utf16HighWithoutLow", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), kLE, {}, 2, 1},
    {"Utf16HighAtTheEnd", std::string("\xFF\xFE" "A\0\x3D\xD8", 6), kLE, {'A'}, 4, 1},
    {"Utf16OddLastByte", std::string("\xFE\xFF\0A\0", 5), kBE, {'A'}, 4, 1},
    {"ZeroUnitEndsUtf16", std::string("\xFF\xFE" "A\0\0\0\x00\xDC", 8), kLE, {'A'}},
};

struct Decoded {
    Codes codes;
    CharacterTextStream stream;
};

// Fed as a file is read: a first piece of `first` bytes, then pieces of `step`.
Decoded decode(const std::string& text, size_t first, size_t step) {
    Decoded d;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    auto collect = [&d](uint32_t code) { d.codes.push_back(code); };
    first = std::min(first, text.size());
    bool more = d.stream.feed(bytes, first, collect);
    for (size_t pos = first; more && pos < text.size(); pos += step)
        more = d.stream.feed(bytes + pos, std::min(step, text.size() - pos), collect);
    d.stream.finish();
    return d;
}

class CharacterText : public testing::TestWithParam<EncodedCase> {};

// Every cut of the text into pieces gives what the case says.
TEST_P(CharacterText, DecodesAsSavedWhereverThePiecesAreCut) {
    const EncodedCase& c = GetParam();
    for (size_t step = 1; step <= 3; ++step) {
        for (size_t first = 0; first <= c.bytes.size(); ++first) {
            SCOPED_TRACE("first piece " + std::to_string(first) + ", then " + std::to_string(step));
            Decoded d = decode(c.bytes, first, step);
            EXPECT_EQ(d.codes, c.codes);
            EXPECT_EQ(d.stream.encoding, c.encoding);
            EXPECT_EQ(d.stream.valid, c.errorOffset < 0);
            if (c.errorOffset >= 0) {
                EXPECT_EQ(d.stream.errorOffset, static_cast<uint64_t>(c.errorOffset));
                EXPECT_EQ(d.stream.errorLine, c.errorLine);
            }
        }
    }
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, CharacterText, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the path from raw bytes through the tally to the finished list, with the text added in one
// piece.
LetterList listOf(const std::string& text, const LetterSources& sources = {}) {
    LetterTally tally;
    tally.add(text.data(), text.size());
    return buildLetterList(tally, sources);
}

// The list counts the letters, not the mark, and hands on where and how a
// malformed text failed.
TEST(CharacterTextList, CountsLettersAndReportsTheFault) {
    LetterList utf16 = listOf(std::string("\xFF\xFE" "A\0\n\0\x2D\x4E" "A\0", 10));
    EXPECT_FALSE(utf16.malformed);
    // The newline and the second A count here, but codes holds neither.
    EXPECT_EQ(utf16.inputLetters, 4);
    EXPECT_EQ(utf16.codes, (Codes{'A', 0x4E2D}));

    LetterList bad = listOf(std::string("\xFE\xFF\0\n\0\n\xDC\x00", 8));
    EXPECT_TRUE(bad.malformed);
    EXPECT_EQ(bad.errorOffset, 6u);
    EXPECT_EQ(bad.errorLine, 3u);
    EXPECT_EQ(bad.textEncoding, TextEncoding::Utf16BE);

    LetterSources symbols;
    symbols.symbols = "\xEF\xBB\xBF" "\xFF\xFE";  // the command line's text is never taken for UTF-16
    LetterList fromSymbols = listOf("A", symbols);
    EXPECT_TRUE(fromSymbols.malformedSymbols);
    // The offset is within the symbols, since the text "A" has only one byte; the three-byte mark
    // counts.
    EXPECT_EQ(fromSymbols.errorOffset, 3u);
}

}  // namespace

namespace {

struct Utf16Case {
    const char* name;
    std::string bytes;
    bool looks;      // named as UTF-16 without its mark
    bool bigEndian;  // in that order, when it is
};

class UnmarkedUtf16 : public testing::TestWithParam<Utf16Case> {};

// Fed in one piece and a byte at a time: the sample is the same.
TEST_P(UnmarkedUtf16, IsToldFromUtf8AndEightBitText) {
    const Utf16Case& c = GetParam();
    for (size_t step : {c.bytes.size() + 1, size_t{1}}) {
        Decoded d = decode(c.bytes, step, step);
        bool bigEndian = !c.bigEndian;
        EXPECT_EQ(d.stream.looksLikeUtf16WithoutMark(bigEndian), c.looks) << "pieces of " << step;
        if (c.looks) {
            EXPECT_EQ(bigEndian, c.bigEndian);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnmarkedUtf16,
    testing::Values(
        // ASCII saved as UTF-16: read as UTF-8 it would end at the first zero, a one-letter font.
        Utf16Case{"AsciiLittleEndian", std::string("A\0B\0\n\0", 6), true, false},
        Utf16Case{"AsciiBigEndian", std::string("\0A\0B", 4), true, true},
        Utf16Case{"AsciiThenHanLittleEndian", std::string("A\0\x2D\x4E", 4), true, false},  // A中
        // Han saved as UTF-16: not UTF-8 at byte 0.
        Utf16Case{"HanLittleEndian", "\x2D\x4E\x87\x65\x2D\x4E\x87\x65", true, false},           // 中文中文
        Utf16Case{"HanBigEndian", "\x8B\xBE\x7F\x6E\x6E\x29\x5E\xA6\x4E\xAE\x5E\xA6", true, true},  // 设置温度亮度
        // Not UTF-16: too short to tell, text in an 8-bit encoding, UTF-8 with its mark or without a fault.
        Utf16Case{"OneUnit", std::string("A\0", 2), false, false},
        Utf16Case{"TwoHanLettersTooFewToTell", "\x8B\xBE\x7F\x6E", false, false},
        Utf16Case{"Gbk", "\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4", false, false},
        Utf16Case{"Latin1", "caf\xE9", false, false},
        Utf16Case{"Utf8EndingAtAZero", std::string("hello\0", 6), false, false},
        Utf16Case{"Utf8MarkThenZero", std::string("\xEF\xBB\xBF" "A\0B\0", 7), false, false},
        Utf16Case{"ValidUtf8", "\xE4\xB8\xAD\xE6\x96\x87", false, false},
        Utf16Case{"MarkedUtf16", std::string("\xFF\xFE" "A\0B\0", 6), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
