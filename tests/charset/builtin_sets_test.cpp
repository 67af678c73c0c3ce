/*
 * Checks the built-in letter sets by decoding them to code points and testing their size, order
 * and known members. The Han sets go through threeByteCodes(), which returns nothing for malformed
 * text, so the size assertions also catch bad bytes and guard the indexing after them. A last test
 * runs the generator script and compares its output with the checked-in data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charset/builtin_sets.h"
#include "han_codes.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// The ranges hold 1 + 6592 + 20992 + 366 + 106 = 28057 codes, the count the full set is tested
// against.
bool isHanIdeographOfBmp(uint16_t code) {
    return code == 0x3007 || (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF) ||
           (code >= 0xF900 && code <= 0xFA6D) || (code >= 0xFA70 && code <= 0xFAD9);
}

// Looks for a neighbour pair whose left code is greater than or equal to the right one, so a
// repeat fails just as a step down does.
bool strictlyAscending(const std::vector<uint16_t>& codes) {
    return std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<uint16_t>()) == codes.end();
}

TEST(BuiltinSets, AsciiSetIsThePrintableRangeInOrder) {
    std::string expected;
    for (char c = 0x20; c <= 0x7E; ++c) expected += c;
    EXPECT_EQ(AsciiSetText.size(), 95u);
    EXPECT_EQ(AsciiSetText, expected);
}

TEST(BuiltinSets, AllHanHoldsEveryBmpIdeographOnce) {
    std::vector<uint16_t> codes = threeByteCodes(AllHanText);
    ASSERT_EQ(codes.size(), 28057u) << "every letter must be three-byte UTF-8";
    EXPECT_TRUE(strictlyAscending(codes));
    // Ascending, inside the blocks and as many as the blocks hold: each block is complete.
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), isHanIdeographOfBmp));
}

TEST(BuiltinSets, CommonHanIsGb2312LevelsOneAndTwo) {
    std::vector<uint16_t> codes = threeByteCodes(CommonHanText);
    ASSERT_EQ(codes.size(), 6763u) << "every letter must be three-byte UTF-8";
    // GB 2312 code order: level 1 is rows 16..55 (3,755 characters), level 2 rows 56..87.
    EXPECT_EQ(codes.front(), 0x554A);  // 啊, first of level 1 (B0A1)
    EXPECT_EQ(codes[3754], 0x5EA7);    // 座, last of level 1 (D7F9)
    EXPECT_EQ(codes[3755], 0x4E8D);    // 亍, first of level 2 (D8A1)
    EXPECT_EQ(codes.back(), 0x9F44);   // 齄, last of level 2 (F7FE)
}

TEST(BuiltinSets, CommonHanIsADistinctSubsetOfAllHan) {
    std::vector<uint16_t> common = threeByteCodes(CommonHanText);
    std::vector<uint16_t> all = threeByteCodes(AllHanText);
    // The set is stored in GB 2312 order, while the repeat check and std::includes both need
    // ascending codes. The full set is ascending already, as its own test requires.
    std::sort(common.begin(), common.end());
    EXPECT_TRUE(strictlyAscending(common)) << "a character appears twice";
    EXPECT_TRUE(std::includes(all.begin(), all.end(), common.begin(), common.end()));
}

TEST(BuiltinSets, DataMatchesItsGenerator) {
    TempDir dir;
    std::string generator = std::string(GS_SOURCE_DIR) + "/src/charset/gen_builtin_sets.py";
    CommandResult run = runCommand("/usr/bin/python3 " + shellQuote(generator) + " " + shellQuote(dir.file("data.cpp")));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files.
    EXPECT_TRUE(readFileBytes(dir.file("data.cpp")) ==
                readFileBytes(std::string(GS_SOURCE_DIR) + "/src/charset/builtin_sets_data.cpp"))
        << "regenerate src/charset/builtin_sets_data.cpp with gen_builtin_sets.py";
}

}  // namespace
