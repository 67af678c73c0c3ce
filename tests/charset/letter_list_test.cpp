#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "charset/builtin_sets.h"
#include "charset/letter_decoder.h"
#include "charset/letter_list.h"
#include "han_codes.h"

using namespace glyphsmith;

namespace {

using Codes = std::vector<uint16_t>;

struct TextCase {
    std::string name;
    std::string bytes;             // the character text
    uint16_t flags;                // BuildFlags handed to the builder
    Codes decoded;                 // decoder output for `bytes` alone, in text order
    long errorOffset;              // where decoding `bytes` fails, -1 when it does not
    int32_t inputCount;            // the builder's first count line
    std::optional<Codes> list;     // the builder's list, or none
    std::string errorOutput;       // everything the builder writes to stderr
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

Codes codeRange(uint16_t first, uint16_t last) {
    Codes codes;
    for (uint32_t c = first; c <= last; ++c) codes.push_back(static_cast<uint16_t>(c));
    return codes;
}

Codes sortedCommonHan() {
    Codes codes = threeByteCodes(CommonHanText);
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string notUtf8At(int offset) {
    return "glyphsmith: error: the character text is not valid UTF-8 at byte " + std::to_string(offset) + "\n";
}

std::string skipped(const std::string& count, const std::string& first) {
    return "glyphsmith: warning: skipped " + count + " above U+FFFF (the first is U+" + first +
           "); the font formats hold 16-bit codes only\n";
}

const std::string kNul(1, '\0');

std::vector<TextCase> textCases() {
    const Codes ascii = codeRange(32, 126);
    return {
        {"RepeatsAreRemoved", "BAAB", 0, {'B', 'A', 'A', 'B'}, -1, 4, Codes{'A', 'B'}, ""},
        {"LineEndsCountedThenFiltered", "A\r\nB\n", 0, {'A', '\r', '\n', 'B', '\n'}, -1, 5, Codes{'A', 'B'}, ""},
        {"EmptyTextWithAscii", "", kAsciiSetFlag, {}, -1, 95, ascii, ""},
        {"TextLettersMergeWithAscii", "AB", kAsciiSetFlag, {'A', 'B'}, -1, 97, ascii, ""},
        {"ByteOrderMarkIsALetter", "\xEF\xBB\xBF" "A", 0, {0xFEFF, 'A'}, -1, 2, Codes{'A', 0xFEFF}, ""},
        {"TwoByteLetterBeforeAscii", "\xC3\xA9" "A", 0, {0xE9, 'A'}, -1, 2, Codes{'A', 0xE9}, ""},
        {"TwoByteLetterAtEnd", "A\xC3\xA9", 0, {'A', 0xE9}, -1, 2, Codes{'A', 0xE9}, ""},
        {"TwoByteLettersSorted", "\xC3\xA9\xC2\xB1\xC2\xB0", 0, {0xE9, 0xB1, 0xB0}, -1, 3, Codes{0xB0, 0xB1, 0xE9}, ""},
        {"FormBoundaries", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", 0, {0x80, 0x7FF, 0x800, 0xFFFF}, -1, 4,
         Codes{0x80, 0x7FF, 0x800, 0xFFFF}, ""},
        {"SortIsUnsigned", "\xEF\xBC\x81\x7F" "A\x01", 0, {0xFF01, 0x7F, 'A', 0x01}, -1, 4, Codes{'A', 0x7F, 0xFF01}, ""},
        {"RepeatedHanLetters", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD" "A\xE6\x96\x87", 0,
         {0x4E2D, 0x6587, 0x4E2D, 'A', 0x6587}, -1, 5, Codes{'A', 0x4E2D, 0x6587}, ""},
        {"FourByteLettersSkipped", "A\xF0\x9F\x98\x80" "B\xF0\x9F\x98\x81\xF4\x8F\xBF\xBF", 0, {'A', 'B'}, -1, 2,
         Codes{'A', 'B'}, skipped("3 letters", "1F600")},
        {"OnlyAFourByteLetter", "\xF0\x90\x80\x80", 0, {}, -1, 0, std::nullopt, skipped("1 letter", "10000")},
        {"StrayContinuationByte", "AB\x80" "C", 0, {'A', 'B'}, 2, -2, std::nullopt, notUtf8At(2)},
        {"ContinuationAfterFullLetter", "\xC3\xA9\xA9", 0, {0xE9}, 2, -2, std::nullopt, notUtf8At(2)},
        {"LeadWithoutContinuation", "A\xE4" "AB", 0, {'A'}, 1, -2, std::nullopt, notUtf8At(1)},
        {"ThirdByteNotContinuation", "\xE4\xB8" "A", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"TruncatedAtEnd", "AB\xE4\xB8", kAsciiSetFlag, {'A', 'B'}, 2, -2, std::nullopt, notUtf8At(2)},
        {"LeadAtLastByte", "A\xE4", 0, {'A'}, 1, -2, std::nullopt, notUtf8At(1)},
        {"TruncatedFourByteLetter", "\xF0\x9F\x98", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"OverlongThreeByte", "\xE0\x81\x81", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"OverlongFourByte", "A\xF0\x8F\xBF\xBF", 0, {'A'}, 1, -2, std::nullopt, notUtf8At(1)},
        {"OverlongLeadC0", "\xC0\x80", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"OverlongLeadC1", "\xC1\xBF", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"SurrogateLow", "\xED\xA0\x80", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"SurrogateHigh", "\xED\xBF\xBF", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"AboveUnicodeRange", "\xF4\x90\x80\x80", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"ByteF5", "\xF5\x80\x80\x80", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"ByteF8", "A\xF8\x88\x80\x80\x80", 0, {'A'}, 1, -2, std::nullopt, notUtf8At(1)},
        {"ByteFE", "\xFE", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"ByteFF", "\xFF", 0, {}, 0, -2, std::nullopt, notUtf8At(0)},
        {"SkippedLetterThenMalformed", "\xF0\x9F\x98\x80\x80", 0, {}, 4, -2, std::nullopt,
         skipped("1 letter", "1F600") + notUtf8At(4)},
        {"ZeroByteEndsTextAndIgnoresSets", "A" + kNul + "\xFF" "B", kAsciiSetFlag | kCommonHanFlag, {'A'}, -1, 1,
         Codes{'A'}, ""},
        {"ZeroByteFirst", kNul + "AB", kAsciiSetFlag, {}, -1, 0, std::nullopt, ""},
        {"EmptyTextNoSets", "", 0, {}, -1, 0, std::nullopt, ""},
        {"ControlCharactersOnly", "\n", 0, {'\n'}, -1, 1, Codes{}, ""},
        {"LevelBitsIgnored", "A", kLevel0Flag | kLevel1Flag, {'A'}, -1, 1, Codes{'A'}, ""},
        {"BothHanSetsAddOnlyCommon", "", kCommonHanFlag | kAllHanFlag, {}, -1, 6763, sortedCommonHan(), ""},
        {"AllHanSet", "", kAllHanFlag, {}, -1, 28057, threeByteCodes(AllHanText), ""},
    };
}

class LetterTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(LetterTextTest, DecoderReadsTheText) {
    const TextCase& c = GetParam();
    DecodedLetters decoded = decodeLetters(c.bytes);
    EXPECT_EQ(decoded.valid, c.errorOffset < 0);
    if (c.errorOffset >= 0) {
        EXPECT_EQ(decoded.errorOffset, static_cast<size_t>(c.errorOffset));
    }
    EXPECT_EQ(decoded.codes, c.decoded);
}

TEST_P(LetterTextTest, BuilderReturnsListAndPrintsCounts) {
    const TextCase& c = GetParam();
    int32_t letterNum = 12345;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<Codes> list = buildLetterList(c.bytes, c.flags, letterNum);
    std::string errorOutput = testing::internal::GetCapturedStderr();
    std::string output = testing::internal::GetCapturedStdout();

    std::string expectedOutput = "input letterNum:" + std::to_string(c.inputCount) + "\n";
    if (c.list) expectedOutput += "final letterNum:" + std::to_string(c.list->size()) + "\n";
    EXPECT_EQ(output, expectedOutput);
    EXPECT_EQ(errorOutput, c.errorOutput);
    ASSERT_EQ(list.has_value(), c.list.has_value());
    if (c.list) {
        EXPECT_EQ(*list, *c.list);
        EXPECT_EQ(letterNum, static_cast<int32_t>(c.list->size()));
    } else {
        EXPECT_EQ(letterNum, c.inputCount);
    }
}

// A view ends where its length says, not at a zero byte after it.
TEST(LetterDecoder, LetterCutByTheViewEndIsTruncated) {
    const char buffer[] = "A\xE4\xB8\xAD";
    DecodedLetters decoded = decodeLetters(std::string_view(buffer, 3));
    EXPECT_FALSE(decoded.valid);
    EXPECT_EQ(decoded.errorOffset, 1u);
    EXPECT_EQ(decoded.codes, Codes{'A'});
}

// A text cut into pieces at every place decodes as the whole text does:
// the same letters, the same error offset, the same skipped count.
TEST_P(LetterTextTest, PiecesDecodeAsTheWholeText) {
    const TextCase& c = GetParam();
    DecodedLetters whole = decodeLetters(c.bytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    for (size_t step = 1; step <= 3; ++step) {
        for (size_t first = 0; first <= c.bytes.size(); ++first) {
            Utf8Stream stream;
            Codes codes;
            auto collect = [&codes](uint16_t code) { codes.push_back(code); };
            stream.feed(bytes, first, collect);
            for (size_t pos = first; pos < c.bytes.size(); pos += step)
                stream.feed(bytes + pos, std::min(step, c.bytes.size() - pos), collect);
            stream.finish();
            SCOPED_TRACE("first piece " + std::to_string(first) + ", then " + std::to_string(step));
            EXPECT_EQ(codes, whole.codes);
            EXPECT_EQ(stream.valid, whole.valid);
            if (!whole.valid) {
                EXPECT_EQ(stream.errorOffset, whole.errorOffset);
            }
            EXPECT_EQ(stream.skippedCount, whole.skippedCount);
        }
    }
}

TEST(LetterTally, PreparedListReadsBackUnchanged) {
    Codes letters = {' ', 'A', 0x7F, 0xE9, 0x7FF, 0x800, 0x4E2D, 0xFFFF};
    int32_t letterNum = 0;
    testing::internal::CaptureStdout();
    std::optional<Codes> list = buildLetterList(preparedListText(letters), kPreparedListFlag | kAsciiSetFlag, letterNum);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a prepared list was announced already";
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, letters) << "the sets are not added again";
    EXPECT_EQ(letterNum, 8);
}

INSTANTIATE_TEST_SUITE_P(Texts, LetterTextTest, testing::ValuesIn(textCases()),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
