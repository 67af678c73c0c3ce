/*
 * Runs parseCodeRanges over two tables: lists that must parse, with the inclusive pairs they give,
 * and lists that must fail, with the item to be reported. Ranges come back in the order written,
 * neither sorted nor merged. Each row becomes a test of its own, named by its first field.
 */
#include "charset/code_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyphsmith;

namespace {

struct GoodList {
    const char* name;
    const char* list;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

class GoodCodeRanges : public testing::TestWithParam<GoodList> {};

TEST_P(GoodCodeRanges, Parse) {
    CodeRangeList parsed = parseCodeRanges(GetParam().list);
    ASSERT_TRUE(parsed.ok()) << parsed.failure;
    // Copied into pairs, so that comparing asks nothing of CodeRange itself.
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    for (const CodeRange& r : parsed.ranges) seen.emplace_back(r.first, r.last);
    EXPECT_EQ(seen, GetParam().ranges);
}

// Each end of a range has its own base: 48-0x39 runs from 0x30 to 0x39. A leading zero does not
// mean octal, so 0065 is 65, and the equal 0x0041 after it is kept as a second range.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodCodeRanges,
    testing::Values(GoodList{"README_example", "0x20-0x7E,0xB0,0x4E00-0x9FA5",
                             {{0x20, 0x7E}, {0xB0, 0xB0}, {0x4E00, 0x9FA5}}},
                    GoodList{"decimal", "65,97-122", {{65, 65}, {97, 122}}},
                    GoodList{"mixed_bases_and_case", "0X41-0x5a,48-0x39", {{0x41, 0x5A}, {48, 0x39}}},
                    GoodList{"range_of_one", "0x41-0x41", {{0x41, 0x41}}},
                    GoodList{"leading_zeros", "0065,0x0041", {{65, 65}, {0x41, 0x41}}},
                    GoodList{"beyond_bmp_is_a_code_point", "0x1F600-0x10FFFF", {{0x1F600, 0x10FFFF}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadList {
    const char* name;
    const char* list;
    const char* badItem;
};

class BadCodeRanges : public testing::TestWithParam<BadList> {};

// One bad item voids the whole list: in "0x41,9-3" the good 0x41 is dropped too.
TEST_P(BadCodeRanges, NameTheirFirstBadItem) {
    CodeRangeList parsed = parseCodeRanges(GetParam().list);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.failure, GetParam().badItem);
    EXPECT_TRUE(parsed.ranges.empty());
}

// The item is reported as written, its blank included; an empty one has a wording of its own. The
// huge decimal exceeds 64 bits, so a value that wrapped round would show here.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCodeRanges,
    testing::Values(BadList{"open_range", "0x20-", "0x20-"}, BadList{"descending", "0x41,9-3", "9-3"},
                    BadList{"not_hex", "0xZZ", "0xZZ"}, BadList{"bare_prefix", "0x", "0x"},
                    BadList{"empty_list", "", "(an empty item)"},
                    BadList{"empty_item", "0x41,,0x42", "(an empty item)"},
                    BadList{"trailing_comma", "0x41,", "(an empty item)"},
                    BadList{"hex_digits_without_prefix", "4E00", "4E00"},
                    BadList{"blank", "0x41, 0x42", " 0x42"}, BadList{"sign", "+65", "+65"},
                    BadList{"two_dashes", "1-2-3", "1-2-3"}, BadList{"beyond_unicode", "0x110000", "0x110000"},
                    BadList{"huge_decimal", "99999999999999999999", "99999999999999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
