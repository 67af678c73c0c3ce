// The kerning table a generated font stores: the smaller of LVGL's pair and
// class tables, 8-bit ids up to 255 kerned letters, the scale that keeps
// every value.
#include <gtest/gtest.h>

#include <vector>

#include "writers/kern_table.h"

namespace glyphsmith {
namespace {

// The pixels the table gives (left, right), read as the generated lookup reads it.
int32_t lookedUp(const KernTable& table, uint32_t left, uint32_t right) {
    auto idOf = [&](uint32_t code) -> size_t {
        for (size_t i = 0; i < table.letters.size(); ++i)
            if (table.letters[i] == code) return i + 1;
        return 0;
    };
    size_t l = idOf(left), r = idOf(right);
    if (l == 0 || r == 0) return 0;
    int32_t value = 0;
    if (table.classes) {
        uint8_t lc = table.leftClass[l], rc = table.rightClass[r];
        if (lc != 0 && rc != 0) value = table.values[static_cast<size_t>((lc - 1) * table.rightClasses + rc - 1)];
    } else {
        for (size_t i = 0; i < table.values.size(); ++i)
            if (table.pairIds[2 * i] == l && table.pairIds[2 * i + 1] == r) value = table.values[i];
    }
    return value * table.scale / 256;
}

void expectHolds(const KernTable& table, const std::vector<KernPair>& pairs) {
    for (const KernPair& p : pairs) EXPECT_EQ(lookedUp(table, p.left, p.right), p.pixels) << p.left << " " << p.right;
}

TEST(KernTable, FewScatteredPairsTakeThePairTable) {
    std::vector<KernPair> pairs = {{'A', 'V', -2}, {'T', 'o', -3}, {'V', 'A', -1}};
    KernTable table = kernTableFor(pairs);
    EXPECT_FALSE(table.classes);
    EXPECT_FALSE(table.wideIds);
    EXPECT_EQ(table.pairTableBytes, 3u * 3u);
    EXPECT_LT(table.pairTableBytes, table.classTableBytes);
    EXPECT_EQ((std::vector<uint32_t>{'A', 'T', 'V', 'o'}), table.letters);
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 2, 4, 3, 1}), table.pairIds) << "sorted by left id, then right id";
    expectHolds(table, pairs);
    EXPECT_EQ(lookedUp(table, 'A', 'T'), 0);
}

// Twenty letters that all kern alike with twenty others: 400 pairs, one class each side.
TEST(KernTable, ManyPairsOfFewShapesTakeTheClassTable) {
    std::vector<KernPair> pairs;
    for (uint32_t l = 0x41; l < 0x41 + 20; ++l)
        for (uint32_t r = 0x61; r < 0x61 + 20; ++r) pairs.push_back({l, r, -1});
    KernTable table = kernTableFor(pairs);
    EXPECT_TRUE(table.classes);
    EXPECT_EQ(table.leftClasses, 1);
    EXPECT_EQ(table.rightClasses, 1);
    EXPECT_EQ(table.classTableBytes, 1u + 2u * 41u);
    EXPECT_EQ(table.pairTableBytes, 400u * 3u);
    EXPECT_TRUE(table.pairIds.empty());
    expectHolds(table, pairs);
    EXPECT_EQ(lookedUp(table, 0x61, 0x41), 0) << "the pairs only go one way";
}

// 255 kerned letters keep 8-bit ids; the 256th needs 16 bits.
TEST(KernTable, IdsWidenPast255Letters) {
    for (uint32_t letters : {uint32_t(254), uint32_t(256)}) {
        std::vector<KernPair> pairs;
        for (uint32_t i = 1; i < letters; i += 2) pairs.push_back({uint32_t(0x100 + i - 1), uint32_t(0x100 + i), -1 - int32_t(i % 3)});
        KernTable table = kernTableFor(pairs);
        SCOPED_TRACE(letters);
        EXPECT_EQ(table.letters.size(), letters - (letters % 2));
        EXPECT_EQ(table.wideIds, table.letters.size() > 255);
        if (!table.classes) {
            EXPECT_EQ(table.pairTableBytes, pairs.size() * (table.wideIds ? 5u : 3u));
        }
        expectHolds(table, pairs);
    }
}

// Within 8 pixels the values are sixteenths (kern_scale 16); beyond, whole pixels (256).
TEST(KernTable, TheScaleKeepsEveryValue) {
    KernTable fine = kernTableFor({{'A', 'V', -8}, {'V', 'A', 7}});
    EXPECT_EQ(fine.scale, 16);
    expectHolds(fine, {{'A', 'V', -8}, {'V', 'A', 7}});
    KernTable coarse = kernTableFor({{'A', 'V', -20}, {'V', 'A', 3}});
    EXPECT_EQ(coarse.scale, 256);
    expectHolds(coarse, {{'A', 'V', -20}, {'V', 'A', 3}});
    EXPECT_EQ(storedKernValue(-200, 256), -128) << "clamped to the 8-bit value";
}

TEST(KernTable, NoPairsNoTable) { EXPECT_TRUE(kernTableFor({}).empty()); }

}  // namespace
}  // namespace glyphsmith
