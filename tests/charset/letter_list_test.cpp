/*
 * Checks how UTF-8 text becomes a sorted list of distinct codes, from the streaming decoder up to
 * the builder that merges the text with ASCII, Han sets, code ranges and symbols. One table of
 * cases drives three tests: the decoder on the whole text, the builder on a LetterTally filled
 * whole or bytewise, and the decoder on text cut at every place. A malformed text or symbols
 * string must leave the list empty, whatever other sources were asked for. Separate tests cover
 * faults in the symbols and a view that ends inside a letter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/builtin_sets.h"
#include "charset/letter_decoder.h"
#include "charset/letter_list.h"
#include "han_codes.h"

using namespace glyphsmith;

namespace {

using Codes = std::vector<uint32_t>;

struct TextCase {
    std::string name;
    std::string bytes;       // the character text
    LetterSources sources;   // what the command line adds
    Codes decoded;           // decoder output for `bytes` alone, in text order
    // The offset is that of the faulty letter's first byte, not of the byte that reveals the
    // fault: in "A\xE4" "AB" it is 1, though only the 'A' at 2 breaks the letter.
    long errorOffset;        // where decoding `bytes` fails, -1 when it does not; the list is then malformed
    // Counted before repeats and control codes are removed: "BAAB" counts 4 and lists 2.
    int64_t inputLetters;    // the builder's input count, 0 when malformed
    Codes codes;             // the builder's list
};

// GoogleTest prints a failing parameter through this; without it the output would be a dump of the
// object's bytes.
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

// Both ends are included. `last` must stay below the largest uint32_t, or the loop would never
// end.
Codes codeRange(uint32_t first, uint32_t last) {
    Codes codes;
    for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

Codes widened(const std::vector<uint16_t>& bmp) { return Codes(bmp.begin(), bmp.end()); }

// The builder's list is in code order, so the expected one is sorted to match. AllHanText gets no
// such step: its case compares the text as it stands, which holds only while that text is
// ascending and free of repeats.
Codes sortedCommonHan() {
    Codes codes = widened(threeByteCodes(CommonHanText));
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The sort must come first, since std::unique drops only neighbouring equals.
Codes merged(Codes a, const Codes& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

LetterSources sets(bool ascii, bool commonHan = false, bool allHan = false) {
    LetterSources sources;
    sources.ascii = ascii;
    sources.commonHan = commonHan;
    sources.allHan = allHan;
    return sources;
}

// Takes its sources by value, so kNone and kAscii stay unchanged when passed in. Ranges and
// symbols are replaced, not appended to.
LetterSources plus(LetterSources sources, std::vector<CodeRange> ranges, std::string symbols = "") {
    sources.ranges = std::move(ranges);
    sources.symbols = std::move(symbols);
    return sources;
}

const LetterSources kNone = sets(false);
const LetterSources kAscii = sets(true);
// Built from a count and a character, because a string made from the literal "\0" would end at
// once and be empty.
const std::string kNul(1, '\0');
constexpr uint16_t kZhong = 0x4E2D;  // 中
constexpr uint16_t kWen = 0x6587;    // 文

// Expected counts add up source by source, repeats included: A-F and D-H give 6 + 5 = 11, though
// the list holds only the 8 codes from A to H. Codes below 32 are counted but not listed, so
// 0x00-0x20 counts 33 and lists just the space. The two surrogate cases are the ends of that
// block, U+D800 and U+DFFF.
std::vector<TextCase> textCases() {
    // The ASCII set is these 95 codes. 0x7F is outside it, yet is listed when the text itself
    // holds it.
    const Codes ascii = codeRange(32, 126);
    // Some literals are split in two because a hex escape takes every hex digit after it: "\x80C"
    // would be one escape, not a byte and a letter.
    return {
        {"RepeatsAreRemoved", "BAAB", kNone, {'B', 'A', 'A', 'B'}, -1, 4, Codes{'A', 'B'}},
        {"LineEndsCountedThenFiltered", "A\r\nB\n", kNone, {'A', '\r', '\n', 'B', '\n'}, -1, 5, Codes{'A', 'B'}},
        {"EmptyTextWithAscii", "", kAscii, {}, -1, 95, ascii},
        {"TextLettersMergeWithAscii", "AB", kAscii, {'A', 'B'}, -1, 97, ascii},
        // The plain UTF-8 decoder reads the mark as a letter; the tally of a character text drops it.
        {"LeadingByteOrderMarkIsNoLetter", "\xEF\xBB\xBF" "A", kNone, {0xFEFF, 'A'}, -1, 1, Codes{'A'}},
        {"LaterByteOrderMarkIsALetter", "A\xEF\xBB\xBF", kNone, {'A', 0xFEFF}, -1, 2, Codes{'A', 0xFEFF}},
        {"TwoByteLetterBeforeAscii", "\xC3\xA9" "A", kNone, {0xE9, 'A'}, -1, 2, Codes{'A', 0xE9}},
        {"TwoByteLetterAtEnd", "A\xC3\xA9", kNone, {'A', 0xE9}, -1, 2, Codes{'A', 0xE9}},
        {"TwoByteLettersSorted", "\xC3\xA9\xC2\xB1\xC2\xB0", kNone, {0xE9, 0xB1, 0xB0}, -1, 3, Codes{0xB0, 0xB1, 0xE9}},
        {"FormBoundaries", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", kNone, {0x80, 0x7FF, 0x800, 0xFFFF}, -1, 4,
         Codes{0x80, 0x7FF, 0x800, 0xFFFF}},
        {"SortIsUnsigned", "\xEF\xBC\x81\x7F" "A\x01", kNone, {0xFF01, 0x7F, 'A', 0x01}, -1, 4, Codes{'A', 0x7F, 0xFF01}},
        {"RepeatedHanLetters", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD" "A\xE6\x96\x87", kNone,
         {kZhong, kWen, kZhong, 'A', kWen}, -1, 5, Codes{'A', kZhong, kWen}},
        {"FourByteLetters", "A\xF0\x9F\x98\x80" "B\xF0\x9F\x98\x81\xF4\x8F\xBF\xBF", kNone,
         {'A', 0x1F600, 'B', 0x1F601, 0x10FFFF}, -1, 5, Codes{'A', 'B', 0x1F600, 0x1F601, 0x10FFFF}},
        {"OnlyAFourByteLetter", "\xF0\x90\x80\x80", kNone, {0x10000}, -1, 1, Codes{0x10000}},
        {"StrayContinuationByte", "AB\x80" "C", kNone, {'A', 'B'}, 2, 0, Codes{}},
        {"ContinuationAfterFullLetter", "\xC3\xA9\xA9", kNone, {0xE9}, 2, 0, Codes{}},
        {"LeadWithoutContinuation", "A\xE4" "AB", kNone, {'A'}, 1, 0, Codes{}},
        {"ThirdByteNotContinuation", "\xE4\xB8" "A", kNone, {}, 0, 0, Codes{}},
        {"TruncatedAtEndListsNoSetEither", "AB\xE4\xB8", plus(kAscii, {{0x4E00, 0x4E10}}, "C"), {'A', 'B'}, 2, 0,
         Codes{}},
        {"LeadAtLastByte", "A\xE4", kNone, {'A'}, 1, 0, Codes{}},
        {"TruncatedFourByteLetter", "\xF0\x9F\x98", kNone, {}, 0, 0, Codes{}},
        {"OverlongThreeByte", "\xE0\x81\x81", kNone, {}, 0, 0, Codes{}},
        {"OverlongFourByte", "A\xF0\x8F\xBF\xBF", kNone, {'A'}, 1, 0, Codes{}},
        {"OverlongLeadC0", "\xC0\x80", kNone, {}, 0, 0, Codes{}},
        {"OverlongLeadC1", "\xC1\xBF", kNone, {}, 0, 0, Codes{}},
        {"SurrogateLow", "\xED\xA0\x80", kNone, {}, 0, 0, Codes{}},
        {"SurrogateHigh", "\xED\xBF\xBF", kNone, {}, 0, 0, Codes{}},
        {"AboveUnicodeRange", "\xF4\x90\x80\x80", kNone, {}, 0, 0, Codes{}},
        {"ByteF5", "\xF5\x80\x80\x80", kNone, {}, 0, 0, Codes{}},
        {"ByteF8", "A\xF8\x88\x80\x80\x80", kNone, {'A'}, 1, 0, Codes{}},
        {"ByteFE", "\xFE", kNone, {}, 0, 0, Codes{}},
        {"ByteFF", "\xFF", kNone, {}, 0, 0, Codes{}},
        {"FourByteLetterThenMalformed", "\xF0\x9F\x98\x80\x80", kNone, {0x1F600}, 4, 0, Codes{}},
        // A zero byte ends the -i text; the sets, ranges and symbols are added all the same.
        {"ZeroByteEndsTheTextOnly", "A" + kNul + "\xFF" "B", sets(true, true), {'A'}, -1, 1 + 95 + 6763,
         merged(ascii, sortedCommonHan())},
        {"ZeroByteFirst", kNul + "AB", kAscii, {}, -1, 95, ascii},
        {"ZeroByteBetweenHanWithAscii", "\xE4\xB8\xAD" + kNul + "\xE6\x96\x87", kAscii, {kZhong}, -1, 96,
         merged(ascii, {kZhong})},
        {"ZeroByteThenRangesAndSymbols", kNul + "A", plus(kNone, {{'B', 'B'}}, "C"), {}, -1, 2, Codes{'B', 'C'}},
        {"EmptyTextNoSets", "", kNone, {}, -1, 0, Codes{}},
        {"ControlCharactersOnly", "\n", kNone, {'\n'}, -1, 1, Codes{}},
        {"BothHanSetsAddOnlyCommon", "", sets(false, true, true), {}, -1, 6763, sortedCommonHan()},
        {"AllHanSet", "", sets(false, false, true), {}, -1, 28057, widened(threeByteCodes(AllHanText))},
        {"RangesMergeWithSetsAndText", "\xC3\xA9", plus(kAscii, {{0xB0, 0xB1}, {'A', 'A'}}), {0xE9}, -1,
         1 + 95 + 2 + 1, merged(ascii, {0xB0, 0xB1, 0xE9})},
        {"OverlappingRangesCountEveryCode", "", plus(kNone, {{'A', 'F'}, {'D', 'H'}}), {}, -1, 11, codeRange('A', 'H')},
        {"RangeOfControlCodesCountedNotListed", "", plus(kNone, {{0x00, 0x20}}), {}, -1, 33, Codes{' '}},
        {"RangeAcrossTheBmpEnd", "", plus(kNone, {{0xFFFE, 0x10001}}), {}, -1, 4, codeRange(0xFFFE, 0x10001)},
        {"RangeAboveTheBmpOnly", "", plus(kNone, {{0x1F600, 0x1F60F}}), {}, -1, 16, codeRange(0x1F600, 0x1F60F)},
        {"WholeUnicodeRange", "", plus(kNone, {{0, 0x10FFFF}}), {}, -1, 0x110000, codeRange(32, 0x10FFFF)},
        {"AstralTextAndRangeMerge", "\xF0\x9F\x98\x80", plus(kNone, {{0x1F600, 0x1F601}, {0x10FFFF, 0x10FFFF}}),
         {0x1F600}, -1, 4, Codes{0x1F600, 0x1F601, 0x10FFFF}},
        {"SymbolsMergeWithTextAndSets", "A", plus(kAscii, {}, "\xC2\xB0\xC2\xB1" "A\xE4\xB8\xAD"), {'A'}, -1,
         1 + 4 + 95, merged(ascii, {0xB0, 0xB1, kZhong})},
        {"SymbolsAboveTheBmp", "", plus(kNone, {}, "\xF0\x9F\x98\x80" "B"), {}, -1, 2, Codes{'B', 0x1F600}},
    };
}

class LetterTextTest : public testing::TestWithParam<TextCase> {};

// The text fed to the decoder in one piece, then finished.
struct Decoded {
    // Kept beside the codes so that tests can read `valid` and `errorOffset` after decoding.
    Utf8Stream stream;
    Codes codes;
};

Decoded decodeWhole(std::string_view text) {
    Decoded decoded;
    decoded.stream.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                        [&decoded](uint32_t code) { decoded.codes.push_back(code); });
    // Only this call can tell that no more bytes will come, so a letter still open here, as in
    // "A\xE4", becomes an error.
    decoded.stream.finish();
    return decoded;
}

// A fault does not take back the letters before it: "AB\x80" "C" still gives A and B, and nothing
// after them.
TEST_P(LetterTextTest, DecoderReadsTheText) {
    const TextCase& c = GetParam();
    Decoded decoded = decodeWhole(c.bytes);
    EXPECT_EQ(decoded.stream.valid, c.errorOffset < 0);
    // The -1 of a valid case would turn into a huge number in the cast, so the offset is compared
    // only on failure.
    if (c.errorOffset >= 0) {
        EXPECT_EQ(decoded.stream.errorOffset, static_cast<uint64_t>(c.errorOffset));
    }
    EXPECT_EQ(decoded.codes, c.decoded);
}

// Feeds `bytes` in pieces of at most `piece` bytes and stops when add() returns false. `piece`
// must not be 0, or the loop would not advance. An empty text leaves the tally untouched.
LetterTally tallyOf(const std::string& bytes, size_t piece) {
    LetterTally tally;
    for (size_t pos = 0; pos < bytes.size(); pos += piece)
        if (!tally.add(bytes.data() + pos, std::min(piece, bytes.size() - pos))) break;
    // No end of text is signalled here, so a letter left open has to be found from the tally as it
    // is: "A\xE4" must still come out malformed at 1.
    return tally;
}

// The text arrives whole or a byte at a time; the list is the same.
TEST_P(LetterTextTest, BuilderMergesTheSources) {
    const TextCase& c = GetParam();
    // The added 1 keeps the step above zero for an empty text. Single bytes show that state lasts
    // between calls: a three-byte letter spans three of them, and a byte order mark is dropped
    // only at the very start.
    for (size_t piece : {c.bytes.size() + 1, size_t{1}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        // GoogleTest allows one capture per stream at a time, so both must be collected below
        // before the next pass starts them again.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        LetterList list = buildLetterList(tallyOf(c.bytes, piece), c.sources);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the driver prints the counts";

        EXPECT_EQ(list.malformed, c.errorOffset >= 0);
        // Symbols in this table are well formed, so a fault can lie only in the text.
        EXPECT_FALSE(list.malformedSymbols);
        if (c.errorOffset >= 0) {
            // Counted from the start of the text, not of the piece, so both passes expect the same
            // number.
            EXPECT_EQ(list.errorOffset, static_cast<uint64_t>(c.errorOffset));
        }
        EXPECT_EQ(list.inputLetters, c.inputLetters);
        EXPECT_EQ(list.codes, c.codes);
    }
}

struct SymbolsCase {
    const char* name;
    std::string text;
    std::string symbols;
    // Again the first byte of the bad letter: "\xC2\xB0\xE4\xB8" fails at 2, after one full
    // two-byte letter.
    uint64_t errorOffset;  // in the --symbols text
};

class MalformedSymbols : public testing::TestWithParam<SymbolsCase> {};

// Nothing is listed, and the fault is placed in the symbols, not the text.
TEST_P(MalformedSymbols, ListNothing) {
    const SymbolsCase& c = GetParam();
    // ASCII and the digits are asked for as well, so an empty list proves that no other source
    // slipped in.
    LetterList list = buildLetterList(tallyOf(c.text, c.text.size() + 1), plus(kAscii, {{'0', '9'}}, c.symbols));
    EXPECT_TRUE(list.malformed);
    EXPECT_TRUE(list.malformedSymbols);
    EXPECT_EQ(list.errorOffset, c.errorOffset);
    EXPECT_TRUE(list.codes.empty());
}

// In the last row the zero byte ends the text without making it malformed, so the symbols are
// still checked and fail at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedSymbols,
    testing::Values(SymbolsCase{"StrayByte", "ABCDEF", "A\xFF", 1},
                    SymbolsCase{"TruncatedAtEnd", "", "\xC2\xB0\xE4\xB8", 2},
                    SymbolsCase{"AfterAZeroByteText", "A" + kNul + "B", "\x80", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// When both are bad the text's fault is the one reported: offset 2, where the symbols would give
// 0.
TEST(LetterList, AMalformedTextHidesMalformedSymbols) {
    LetterList list = buildLetterList(tallyOf("AB\x80", 8), plus(kNone, {}, "\xFF"));
    EXPECT_TRUE(list.malformed);
    EXPECT_FALSE(list.malformedSymbols);
    EXPECT_EQ(list.errorOffset, 2u);
}

// A view ends where its length says, not at a zero byte after it.
TEST(LetterDecoder, LetterCutByTheViewEndIsTruncated) {
    const char buffer[] = "A\xE4\xB8\xAD";
    // The three bytes are 'A', E4 and B8. The AD that would complete the letter lies just past the
    // view, so reading on to the zero byte would wrongly give a second letter.
    Decoded decoded = decodeWhole(std::string_view(buffer, 3));
    EXPECT_FALSE(decoded.stream.valid);
    EXPECT_EQ(decoded.stream.errorOffset, 1u);
    EXPECT_EQ(decoded.codes, Codes{'A'});
}

// A text cut into pieces at every place decodes as the whole text does:
// the same letters, the same error offset.
TEST_P(LetterTextTest, PiecesDecodeAsTheWholeText) {
    const TextCase& c = GetParam();
    Decoded whole = decodeWhole(c.bytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    for (size_t step = 1; step <= 3; ++step) {
        // A first piece of 0 is an empty feed, which must change nothing; one of the full size
        // leaves the inner loop nothing to do.
        for (size_t first = 0; first <= c.bytes.size(); ++first) {
            Utf8Stream stream;
            Codes codes;
            auto collect = [&codes](uint32_t code) { codes.push_back(code); };
            stream.feed(bytes, first, collect);
            // Feeding goes on after a fault, unlike in tallyOf: later pieces must neither add
            // letters nor move the error offset.
            for (size_t pos = first; pos < c.bytes.size(); pos += step)
                stream.feed(bytes + pos, std::min(step, c.bytes.size() - pos), collect);
            stream.finish();
            SCOPED_TRACE("first piece " + std::to_string(first) + ", then " + std::to_string(step));
            EXPECT_EQ(codes, whole.codes);
            EXPECT_EQ(stream.valid, whole.stream.valid);
            if (!whole.stream.valid) {
                EXPECT_EQ(stream.errorOffset, whole.stream.errorOffset);
            }
        }
    }
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, LetterTextTest, testing::ValuesIn(textCases()),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
