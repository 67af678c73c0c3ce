// The table rows built without printf: the same bytes as printf for the
// generated files' own row patterns, and patterns it does not know refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "writers/c_text_blocks.h"
#include "writers/row_format.h"

using namespace glyphsmith;

namespace {

std::string printed(const char* pattern, int a, int b, int c, int d, int e, int f, const char* label) {
    char row[512];
    std::snprintf(row, sizeof row, pattern, a, b, c, d, e, f, label);
    return row;
}

TEST(RowFormat, DescriptorRowsAsPrintfWritesThem) {
    const std::string& pattern = cTextBlocks().GlyphDscRow;
    RowFormat format(pattern);
    ASSERT_TRUE(format.usable);
    ASSERT_EQ(format.fields.size(), 7u);
    struct Case {
        int values[6];
        const char* label;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, " "},
        {{1048575, 4095, 255, 255, -128, 127}, "\xe4\xb8\x80"},
        {{12345, 17, 9, 10, -1, -5}, "%"},
        {{INT_MAX, INT_MIN, 7, 70, 700, -7000}, ""},
    };
    for (const Case& c : cases) {
        RowValue values[7];
        for (int i = 0; i < 6; ++i) values[i].number = c.values[i];
        values[6].text = c.label;
        std::string row;
        appendRow(row, format, values);
        EXPECT_EQ(row, printed(pattern.c_str(), c.values[0], c.values[1], c.values[2], c.values[3], c.values[4],
                               c.values[5], c.label));
    }
}

TEST(RowFormat, CodeRowsAsPrintfWritesThem) {
    const std::string& pattern = cTextBlocks().UnicodeListRow;
    RowFormat format(pattern);
    ASSERT_TRUE(format.usable);
    ASSERT_EQ(format.fields.size(), 2u);
    for (int code : {0, 0x20, 0x7e, 0x4e00, 0xabcd, 0xffff, 0x12345}) {
        SCOPED_TRACE(code);
        RowValue values[2] = {{code}, {0, "list end"}};
        std::string row;
        appendRow(row, format, values);
        char expected[128];
        std::snprintf(expected, sizeof expected, pattern.c_str(), code, "list end");
        EXPECT_EQ(row, expected);
    }
}

TEST(RowFormat, LiteralPercentAndUnknownConversions) {
    RowFormat percent("100%% of %d%%\n");
    ASSERT_TRUE(percent.usable);
    RowValue value[1] = {{42}};
    std::string row;
    appendRow(row, percent, value);
    EXPECT_EQ(row, "100% of 42%\n");
    for (const char* pattern : {"%5d", "%u", "%x", "%04d", "50%"}) EXPECT_FALSE(RowFormat(pattern).usable) << pattern;
}

}  // namespace
