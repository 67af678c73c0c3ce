// The table rows built without printf from the generated files' own row texts.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "writers/c_text_blocks.h"
#include "writers/row_format.h"

using namespace glyphsmith;
using Kind = RowFormat::Kind;

namespace {

// The row text is parsed on the first call and the object kept for later ones. The column order
// set here is the contract for callers: numbers at index 0 to 5, the label at index 6.
const RowFormat& descriptorRow() {
    static const RowFormat row(cTextBlocks().GlyphDscRow,
                               {{"bitmap_index", Kind::Decimal}, {"adv_w", Kind::Decimal}, {"box_h", Kind::Decimal},
                                {"box_w", Kind::Decimal}, {"ofs_x", Kind::Decimal}, {"ofs_y", Kind::Decimal},
                                {"label", Kind::Text}});
    return row;
}

// The cases cover zeros, negative numbers, both ends of int, a label of three UTF-8 bytes and a
// percent sign, which has to come out as plain text.
TEST(RowFormat, DescriptorRows) {
    struct Case {
        int64_t values[6];
        const char* label;
        const char* row;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, " ", "\t{.bitmap_index = 0, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*( )*/\n"},
        {{120, 11, 13, 10, 1, -3}, "A",
         "\t{.bitmap_index = 120, .adv_w = 11, .box_h = 13, .box_w = 10, .ofs_x = 1, .ofs_y = -3},/*(A)*/\n"},
        {{1048575, 4095, 255, 255, -128, 127}, "\xe4\xb8\x80",
         "\t{.bitmap_index = 1048575, .adv_w = 4095, .box_h = 255, .box_w = 255, .ofs_x = -128, .ofs_y = 127},/*(\xe4\xb8\x80)*/\n"},
        {{INT_MAX, INT_MIN, 7, 70, 700, -7000}, "%",
         "\t{.bitmap_index = 2147483647, .adv_w = -2147483648, .box_h = 7, .box_w = 70, .ofs_x = 700, .ofs_y = -7000},/*(%)*/\n"},
    };
    for (const Case& c : cases) {
        RowValue values[7];
        // Only the member that the column's kind reads is set: number for the six Decimal columns,
        // text for the label.
        for (int i = 0; i < 6; ++i) values[i].number = c.values[i];
        values[6].text = c.label;
        // The prefix proves that appendRow adds to the string and does not replace what a caller
        // has already collected in it.
        std::string row = "kept:";
        appendRow(row, descriptorRow(), values);
        EXPECT_EQ(row, std::string("kept:") + c.row);
    }
}

// Four digits are a minimum, not a limit: 0x20 is padded to 0020, while 0x12345 keeps all five
// digits.
TEST(RowFormat, CodeRowsAreHexOfAtLeastFourDigits) {
    RowFormat format(cTextBlocks().UnicodeListRow, {{"code", Kind::Hex4}, {"label", Kind::Text}});
    const struct {
        int64_t code;
        const char* row;
    } cases[] = {{0, "\t0x0000,\t/*(list end)*/\n"},  {0x20, "\t0x0020,\t/*(list end)*/\n"},
                 {0xabcd, "\t0xabcd,\t/*(list end)*/\n"}, {0xffff, "\t0xffff,\t/*(list end)*/\n"},
                 {0x12345, "\t0x12345,\t/*(list end)*/\n"}};
    for (const auto& c : cases) {
        RowValue values[2] = {{c.code}, {0, "list end"}};
        std::string row;
        appendRow(row, format, values);
        EXPECT_EQ(row, c.row);
    }
}

TEST(RowFormat, ValuesFollowTheColumnsNotTheHoles) {
    // Values are matched by column index, holes by name. Index 0 is a, so 42 lands in the middle;
    // index 1 is b, so x fills both outer holes and the row reads x-42-x.
    RowFormat format("{b}-{a}-{b}\n", {{"a", Kind::Decimal}, {"b", Kind::Text}});
    RowValue values[2] = {{42}, {0, "x"}};
    std::string row;
    appendRow(row, format, values);
    EXPECT_EQ(row, "x-42-x\n");
}

TEST(RowFormat, AHoleWithoutColumnOrAColumnWithoutHoleIsAProgrammingError) {
    // Hole b has no column here, and in the next line column b has no hole. Both are refused by
    // the constructor, before a row can be written.
    EXPECT_THROW(RowFormat("{a} {b}\n", {{"a", Kind::Decimal}}), std::logic_error);
    EXPECT_THROW(RowFormat("{a}\n", {{"a", Kind::Decimal}, {"b", Kind::Text}}), std::logic_error);
}

}  // namespace
