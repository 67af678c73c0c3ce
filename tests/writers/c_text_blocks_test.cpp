/*
 * Pins down the fixed pieces of C source from which the generated font files are put together. A
 * table lists each CTextBlocks member with its size, line feeds, tabs and printf conversions, and
 * three parameterized tests measure the real text against it. Snippet and emission cases then look
 * at single lines and at the output after formatting. The LVGL 9 blocks are plain character
 * pointers without conversions and have a table and test of their own. An edit to a block
 * therefore needs its new figures entered here as well.
 */
#include "writers/c_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

using namespace glyphsmith;

namespace {

// Unchanged blocks must not contain a percent sign at all. Format blocks are printf formats, so
// their arguments have to match the listed conversions in number, order and type.
enum class Emission { Unchanged, Format };

struct BlockCase {
    const char* name;
    std::string CTextBlocks::*member;
    size_t bytes;
    size_t lineFeeds;
    Emission emission;
    std::vector<std::string> conversions;  // in order; "x4" stands for 0x%04x
    size_t tabs;
};

// The sizes are those of the raw text, before any conversion is filled in. Level0CacheSizeBlock
// lists "%%" because its remainder operator has to be doubled to survive printf as a single
// percent sign.
const std::vector<BlockCase>& blockTable() {
    using E = Emission;
    static const std::vector<BlockCase> table = {
        {"IncludeBlock", &CTextBlocks::IncludeBlock, 86, 5, E::Unchanged, {}, 0},
        {"BitmapArrayOpen", &CTextBlocks::BitmapArrayOpen, 65, 1, E::Unchanged, {}, 0},
        {"GlyphDscOpen", &CTextBlocks::GlyphDscOpen, 57, 1, E::Unchanged, {}, 0},
        {"Level1GlyphDscOpen", &CTextBlocks::Level1GlyphDscOpen, 41, 1, E::Unchanged, {}, 0},
        {"GlyphDscRow", &CTextBlocks::GlyphDscRow, 96, 1, E::Format, {"%d", "%d", "%d", "%d", "%d", "%d", "%s"}, 1},
        {"UnicodeListOpen", &CTextBlocks::UnicodeListOpen, 41, 1, E::Unchanged, {}, 0},
        {"UnicodeListRow", &CTextBlocks::UnicodeListRow, 18, 1, E::Format, {"x4", "%s"}, 2},
        {"CloseBlock", &CTextBlocks::CloseBlock, 6, 4, E::Unchanged, {}, 0},
        {"CmapsBlock", &CTextBlocks::CmapsBlock, 278, 12, E::Format, {"x4", "x4", "%d"}, 0},
        {"CacheBlock", &CTextBlocks::CacheBlock, 83, 4, E::Unchanged, {}, 0},
        {"FontDscBlock", &CTextBlocks::FontDscBlock, 288, 16, E::Format, {"%d"}, 0},
        {"ArrayLookupBlock", &CTextBlocks::ArrayLookupBlock, 2892, 91, E::Unchanged, {}, 0},
        {"ArrayFontObjectBlock", &CTextBlocks::ArrayFontObjectBlock, 219, 10, E::Format, {"%s", "%d", "%s", "%d", "%d"}, 0},
        {"Level0TypesBlock", &CTextBlocks::Level0TypesBlock, 296, 18, E::Unchanged, {}, 0},
        {"Level1TypesBlock", &CTextBlocks::Level1TypesBlock, 262, 15, E::Unchanged, {}, 0},
        {"BinHeaderBlock", &CTextBlocks::BinHeaderBlock, 90, 6, E::Format, {"x4", "x4", "%d"}, 0},
        {"BinFontObjectBlock", &CTextBlocks::BinFontObjectBlock, 225, 9, E::Format, {"%s", "%d", "%d", "%s", "%d", "%d"}, 0},
        {"Level0DataBlock", &CTextBlocks::Level0DataBlock, 125, 8, E::Format, {"%d"}, 0},
        {"Level0CacheSizeBlock", &CTextBlocks::Level0CacheSizeBlock, 199, 3, E::Format, {"%d", "%d", "%d", "%%"}, 0},
        {"Level0CacheBlock", &CTextBlocks::Level0CacheBlock, 2339, 63, E::Unchanged, {}, 0},
        {"Level0LookupBlock", &CTextBlocks::Level0LookupBlock, 928, 26, E::Unchanged, {}, 0},
        {"Level1DataBlock", &CTextBlocks::Level1DataBlock, 695, 27, E::Format, {"%d"}, 0},
        {"Level1LookupBlock", &CTextBlocks::Level1LookupBlock, 1645, 51, E::Unchanged, {}, 0},
    };
    return table;
}

const std::string& blockText(const BlockCase& block) { return cTextBlocks().*block.member; }

// The printf conversions of a format, in order; a "%04x" preceded by "0x" is reported as "x4".
std::vector<std::string> conversionsOf(const std::string& format) {
    // From each percent sign the scan skips flags, width and precision and takes the next
    // character as the conversion letter. In "0x%04x" the sign is at 2, the scan stops at the x
    // and yields "%04x", and the "0x" in front turns that into "x4". Going on from the end of the
    // match makes "%%" count once. A length modifier would be taken for the letter, so "%ld" would
    // show up as "%l".
    std::vector<std::string> found;
    for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
        size_t end = at + 1;
        while (end < format.size() && std::string("-+ #0123456789.").find(format[end]) != std::string::npos) ++end;
        std::string conversion = format.substr(at, end - at + 1);
        if (conversion == "%04x" && at >= 2 && format.compare(at - 2, 2, "0x") == 0) conversion = "x4";
        found.push_back(conversion);
        at = end;
    }
    return found;
}

std::string formatted(const char* format, ...) {
    // The first vsnprintf only measures and the second one writes. Each call uses up its va_list,
    // so the measuring one gets a copy. The extra character makes room for the terminating zero,
    // which the last resize drops again.
    va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<size_t>(length));
    return text;
}

class CTextBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CTextBlockTest, HasItsLengthAndLineCount) {
    const std::string& text = blockText(GetParam());
    EXPECT_EQ(text.size(), GetParam().bytes);
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), GetParam().lineFeeds);
    // Has to stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
}

TEST_P(CTextBlockTest, HasNoCarriageReturnNoTrailingSpaceAndOnlyItsTabs) {
    const std::string& text = blockText(GetParam());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find(" \n"), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\t')), GetParam().tabs);
}

TEST_P(CTextBlockTest, HoldsExactlyItsConversions) {
    const std::string& text = blockText(GetParam());
    // The conversion list of such a block is empty as well, but this check states the rule
    // directly: not even a doubled percent sign is allowed, as it would be written out as two.
    if (GetParam().emission == Emission::Unchanged) {
        EXPECT_EQ(text.find('%'), std::string::npos);
    }
    EXPECT_EQ(conversionsOf(text), GetParam().conversions);
}

INSTANTIATE_TEST_SUITE_P(AllBlocks, CTextBlockTest, ::testing::ValuesIn(blockTable()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CTextBlockContent, ChineseCommentsAreGbk) {
    // 字体名称 in GBK
    const std::string fontNameComment = "//\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6: %s\n";
    EXPECT_EQ(cTextBlocks().ArrayFontObjectBlock.compare(0, fontNameComment.size(), fontNameComment), 0);
    EXPECT_EQ(cTextBlocks().BinFontObjectBlock.compare(0, fontNameComment.size(), fontNameComment), 0);
}

struct Snippet {
    const char* what;
    std::string CTextBlocks::*member;
    const char* text;
};

class CTextBlockSnippetTest : public ::testing::TestWithParam<Snippet> {};

TEST_P(CTextBlockSnippetTest, Contains) {
    EXPECT_NE((cTextBlocks().*GetParam().member).find(GetParam().text), std::string::npos) << GetParam().text;
}

// These strings are searched for in the raw blocks, so %d, %s and %% appear as they stand before
// formatting. The + 7 in the bitmap sizes matters when the bits do not fill the last byte: a 5 x 3
// glyph at 1 bpp needs (15 + 7) / 8 = 2 bytes, where 15 / 8 would read only 1. Building the slot
// from single bytes gives the same offset whatever the byte order or alignment of the target.
INSTANTIATE_TEST_SUITE_P(
    Details, CTextBlockSnippetTest,
    ::testing::Values(
        Snippet{"Level0RoundsBitmapSizeUp", &CTextBlocks::Level0LookupBlock,
                "__user_font_getdata(entry->pos+sizeof(glyph_dsc_t), "
                "(entry->dsc.box_w*entry->dsc.box_h*__g_xbf_hd.bpp+7)/8);\n"},
        Snippet{"Level0ReadsTheSlotByteByByte", &CTextBlocks::Level0CacheBlock,
                "    entry->pos = (uint32_t)p[0] | (uint32_t)p[1]<<8 | (uint32_t)p[2]<<16 | (uint32_t)p[3]<<24;\n"},
        Snippet{"Level0CacheProbesFromTheHomeSlot", &CTextBlocks::Level0CacheSizeBlock,
                "#define __USER_FONT_CACHE_HOME(letter) ((letter) %% __USER_FONT_CACHE_SIZE)\n"},
        Snippet{"Level1RoundsBitmapSizeUp", &CTextBlocks::Level1LookupBlock,
                "__user_font_getdata(glyph_dsc[i].bitmap_index, "
                "(glyph_dsc[i].box_w*glyph_dsc[i].box_h*__g_xbf_hd.bpp+7)/8);\n"},
        Snippet{"CacheHasTwoSpacesAfterStatic", &CTextBlocks::CacheBlock,
                "\nstatic  lv_font_fmt_txt_glyph_cache_t cache;\n"},
        Snippet{"Level1HasSevenSpacesBeforeInt", &CTextBlocks::Level1LookupBlock,
                "    }\n       int i;\n    if( unicode_letter==last_letter ){\n"},
        Snippet{"BufferDeclarationIsCommentedOut", &CTextBlocks::Level0DataBlock,
                "//static uint8_t __g_font_buf[%d];\n\nstatic uint8_t *__user_font_getdata(int offset, int size){\n"},
        Snippet{"HeaderRangeFields", &CTextBlocks::BinHeaderBlock, "    .min = 0x%04x,\n    .max = 0x%04x,\n"},
        Snippet{"FontObjectNamesTheVariable", &CTextBlocks::ArrayFontObjectBlock, "\nlv_font_t %s = {\n"},
        Snippet{"ArrayLineBoxIsAFigure", &CTextBlocks::ArrayFontObjectBlock, "    .line_height = %d,\n    .base_line = %d,\n"},
        Snippet{"BinLineBoxIsAFigure", &CTextBlocks::BinFontObjectBlock, "    .line_height = %d,\n    .base_line = %d,\n"},
        Snippet{"Level1DataEndsWithTheSearch", &CTextBlocks::Level1DataBlock, "    return -1;\n}\n\n"}),
    [](const auto& info) { return std::string(info.param.what); });

struct EmissionCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    std::string (*print)(const CTextBlocks&);
    std::string expected;
};

class CTextBlockEmissionTest : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(CTextBlockEmissionTest, Prints) { EXPECT_EQ(GetParam().print(cTextBlocks()), GetParam().expected); }

// The glyph row takes its height before its width: the arguments 13, 10 come out as .box_h = 13,
// .box_w = 10. Both are ints, so swapping them in a call would still compile and only show in the
// output. The end of the unicode list uses the ordinary row format with the value 0 and "list end"
// as its label.
const EmissionCase kEmissionCases[] = {
    {"CloseWithLineFeed", [](const CTextBlocks& b) { return formatted("%s\n", b.CloseBlock.c_str()); },
     "\n};\n\n\n\n"},
    {"CloseAlone", [](const CTextBlocks& b) { return formatted("%s", b.CloseBlock.c_str()); }, "\n};\n\n\n"},
    {"IncludeThenEmptyLine", [](const CTextBlocks& b) { return formatted("%s\n", b.IncludeBlock.c_str()); },
     "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n"},
    {"UnicodeEndRow", [](const CTextBlocks& b) { return formatted(b.UnicodeListRow.c_str(), 0, "list end"); },
     "\t0x0000,\t/*(list end)*/\n"},
    {"UnicodePadsToFourDigits", [](const CTextBlocks& b) { return formatted(b.UnicodeListRow.c_str(), 0x41, "A"); },
     "\t0x0041,\t/*(A)*/\n"},
    {"UnicodeLowerCaseHex", [](const CTextBlocks& b) { return formatted(b.UnicodeListRow.c_str(), 0xFFE5, "x"); },
     "\t0xffe5,\t/*(x)*/\n"},
    {"GlyphRowHeightBeforeWidthNegativeOffset",
     [](const CTextBlocks& b) { return formatted(b.GlyphDscRow.c_str(), 120, 11, 13, 10, 1, -3, "A"); },
     "\t{.bitmap_index = 120, .adv_w = 11, .box_h = 13, .box_w = 10, .ofs_x = 1, .ofs_y = -3},/*(A)*/\n"},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, CTextBlockEmissionTest, ::testing::ValuesIn(kEmissionCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

namespace {

struct Lvgl9BlockCase {
    const char* name;
    // The members are C strings here, so bytes counts the characters without the terminating zero.
    const char* Lvgl9TextBlocks::*member;
    size_t bytes;
    size_t lineFeeds;
};

class Lvgl9TextBlockTest : public ::testing::TestWithParam<Lvgl9BlockCase> {};

TEST_P(Lvgl9TextBlockTest, IsPlainAsciiOfItsLengthWithoutConversions) {
    std::string text = lvgl9TextBlocks().*GetParam().member;
    EXPECT_EQ(text.size(), GetParam().bytes);
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), GetParam().lineFeeds);
    // The comparison with ' ' also rejects bytes above 0x7F where char is signed, because they are
    // negative there; the upper bound rejects them where it is unsigned. Tabs and carriage returns
    // fail too.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= ' ' && c < 0x7F); }));
    EXPECT_EQ(text.find('%'), std::string::npos);  // written with fputs, never as a format
    EXPECT_EQ(text.find(" \n"), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    AllBlocks, Lvgl9TextBlockTest,
    ::testing::Values(Lvgl9BlockCase{"BranchOpen", &Lvgl9TextBlocks::BranchOpen, 188, 5},
                      Lvgl9BlockCase{"BranchElse", &Lvgl9TextBlocks::BranchElse, 7, 2},
                      Lvgl9BlockCase{"BranchClose", &Lvgl9TextBlocks::BranchClose, 8, 2},
                      Lvgl9BlockCase{"GlyphHelpersBlock", &Lvgl9TextBlocks::GlyphHelpersBlock, 1725, 40},
                      Lvgl9BlockCase{"ArrayLookupBlock", &Lvgl9TextBlocks::ArrayLookupBlock, 1482, 30},
                      Lvgl9BlockCase{"Level0LookupBlock", &Lvgl9TextBlocks::Level0LookupBlock, 920, 17},
                      Lvgl9BlockCase{"Level1LookupBlock", &Lvgl9TextBlocks::Level1LookupBlock, 1319, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lvgl9TextBlockContent, BranchesOnTheMajorVersionAndRefusesNineBeforeTwo) {
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // version check has to be the first line of the block.
    EXPECT_EQ(std::string(lvgl9TextBlocks().BranchOpen).rfind("#if LVGL_VERSION_MAJOR >= 9\n", 0), 0u);
    EXPECT_NE(std::string(lvgl9TextBlocks().BranchOpen).find("#error \"this font needs LVGL 8, or LVGL 9.2 or later"),
              std::string::npos);
    EXPECT_EQ(std::string(lvgl9TextBlocks().BranchElse), "#else\n\n");
    EXPECT_EQ(std::string(lvgl9TextBlocks().BranchClose), "#endif\n\n");
}

}  // namespace
