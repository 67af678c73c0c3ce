// The named-hole texts of the generated sources: filled by name, every hole
// and every field accounted for, C braces left as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/c_text_blocks.h"
#include "writers/text_template.h"

using namespace glyphsmith;

namespace {

// The fields come in the opposite order to their holes. The brace that opens the initializer is
// followed by a line end, not a name, so it stays.
TEST(FillText, FillsHolesByNameWhateverTheOrderOfTheFields) {
    EXPECT_EQ(fillText("lv_font_t {object_name} = {\n    .line_height = {line_height},\n",
                       {{"line_height", -3}, {"object_name", "font_a"}}),
              "lv_font_t font_a = {\n    .line_height = -3,\n");
    // One field fills both holes of its name, and a zero is written as 0, not dropped.
    EXPECT_EQ(fillText("#define N {entries}\n//{entries} entries\n", {{"entries", 0}}), "#define N 0\n//0 entries\n");
    EXPECT_EQ(fillText("no holes\n", {}), "no holes\n");
}

TEST(FillText, LeavesBracesThatAreNoHoleAndValuesAsGiven) {
    // With no fields given, any of these forms taken for a hole would throw as a missing field, so
    // equality shows that capitals, hyphens, spaces, empty braces and an unclosed brace are all
    // passed over.
    const std::string c = "\t{.bitmap_index = 0}, {0}, struct{\n}x_t; {Upper} {a-b} {} { x } {x\n";
    EXPECT_EQ(fillText(c, {}), c);
    EXPECT_EQ(fillText("[{label}]", {{"label", "{label} 100% %s"}}), "[{label} 100% %s]");  // values are not read again
    // The holes give "{" and "7" and the spare closing brace stays, so the result looks like a
    // hole but is not filled.
    EXPECT_EQ(fillText("{a}{b_2}}", {{"a", "{"}, {"b_2", 7u}}), "{7}");
}

TEST(FillText, AMissingUnusedOrRepeatedFieldIsAProgrammingError) {
    EXPECT_THROW(fillText(".bpp = {bpp},\n", {}), std::logic_error);
    EXPECT_THROW(fillText(".bpp = {bpp},\n", {{"bpp", 4}, {"size", 16}}), std::logic_error);
    EXPECT_THROW(fillText(".bpp = {bpp},\n", {{"bpp", 4}, {"bpp", 4}}), std::logic_error);
    // A misspelt name is wrong on both sides: the hole has no field and the field has no hole.
    EXPECT_THROW(fillText(".bpp = {bpp},\n", {{"bpq", 4}}), std::logic_error);
}

// Four is a minimum width: 0x41 is padded to 0041, while 0x12345 keeps its five digits.
TEST(Hex4, LowerCaseAtLeastFourDigits) {
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{0, "0000"}, {0x41, "0041"}, {0xffe5, "ffe5"}, {0x4E00, "4e00"}, {0x12345, "12345"}};
    for (const auto& c : cases) EXPECT_EQ(hex4(c.value), c.text);
}

TEST(GeneratedText, ChineseCommentsAreWrittenInGbk) {
    Failure failure;
    // Each of the four Chinese characters becomes two GBK bytes; the ASCII hole name comes through
    // unchanged, still there to be filled.
    EXPECT_EQ(joinedText({"//", "字体名称: {font_name}\n"}, failure), "//\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6: {font_name}\n");
    EXPECT_EQ(failure, "");
    EXPECT_EQ(generatedTextsFailure(), "");
    const std::string& object = cTextBlocks().BinFontObjectBlock;
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(object.rfind("//\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6: {font_name}\n", 0), 0u);
}

TEST(GeneratedText, ATextWithoutGbkFormKeepsTheFirstReason) {
    Failure failure;
    joinedText({"// \xF0\x9F\x98\x80\n"}, failure);  // an emoji has no GBK form
    EXPECT_NE(failure.why.find("has no GBK form"), std::string::npos) << failure;
    Failure first = failure;
    // The failure goes in already set and must come back unchanged, although this text cannot be
    // converted either.
    joinedText({"// \xE2\x82\xAC \xF0\x9F\x98\x80\n"}, failure);
    EXPECT_EQ(failure, first);
}

}  // namespace

TEST(NumberText, FiguresOfTheWholeRange) {
    const struct {
        int64_t value;
        const char* decimal;
    } decimals[] = {{0, "0"}, {-1, "-1"}, {-128, "-128"}, {1048575, "1048575"},
                    {INT64_MIN, "-9223372036854775808"}, {INT64_MAX, "9223372036854775807"}};
    for (const auto& c : decimals) {
        // Text already in the string must survive, as the figures are appended.
        std::string text = "x";
        appendDecimal(text, c.value);
        EXPECT_EQ(text, std::string("x") + c.decimal);
    }
    EXPECT_EQ(hex8(0), "00000000");
    EXPECT_EQ(hex8(0xCBF43926u), "cbf43926");
    std::string wide;
    appendHex(wide, 0xFFFFFFFFFFFFFFFFull, 4);
    EXPECT_EQ(wide, "ffffffffffffffff");
    // The length is passed explicitly, so the six characters need no terminator after them.
    EXPECT_EQ(std::string(byteLiteral(0x00), kByteLiteralLength), "0x00, ");
    EXPECT_EQ(std::string(byteLiteral(0x0a), kByteLiteralLength), "0x0a, ");
    EXPECT_EQ(std::string(byteLiteral(0xff), kByteLiteralLength), "0xff, ");
}
