// The main font's kerning as HarfBuzz applies it: DejaVu Sans kerns "AV" and
// "To" closer, Droid Sans Fallback kerns nothing, and a letter the font does
// not map (one a fallback would give) is in no pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/font_renderer.h"

namespace glyphsmith {
namespace {

int32_t pixelsOf(const std::vector<KernPair>& pairs, uint32_t left, uint32_t right) {
    for (const KernPair& p : pairs)
        if (p.left == left && p.right == right) return p.pixels;
    return 0;
}

TEST(FontKerning, DejaVuKernsLatinPairsCloser) {
    FontRenderer dejaVu(GS_DEJAVU_SANS, 24, 4);
    ASSERT_TRUE(dejaVu.ready()) << dejaVu.failure();
    std::vector<uint32_t> letters = {' ', '.', 'A', 'T', 'V', 'W', 'a', 'o', 'y'};
    std::vector<KernPair> pairs = dejaVu.kerning(letters).pairs;
    EXPECT_LT(pixelsOf(pairs, 'A', 'V'), 0);
    EXPECT_LT(pixelsOf(pairs, 'T', 'o'), 0);
    EXPECT_LT(pixelsOf(pairs, 'V', 'A'), 0) << "both orders of a pair come from one line";
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](const KernPair& a, const KernPair& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    }));
    for (const KernPair& p : pairs) EXPECT_NE(p.pixels, 0);
    // twice the size, about twice the kerning
    FontRenderer large(GS_DEJAVU_SANS, 48, 4);
    int32_t small = pixelsOf(pairs, 'A', 'V'), big = pixelsOf(large.kerning(letters).pairs, 'A', 'V');
    EXPECT_NEAR(big, 2 * small, 1);
}

TEST(FontKerning, LettersTheFontDoesNotMapAreInNoPair) {
    FontRenderer dejaVu(GS_DEJAVU_SANS, 24, 4);
    const uint32_t han = 0x6C49;  // not in DejaVu Sans: a fallback gives it
    std::vector<KernPair> pairs = dejaVu.kerning({'A', 'V', han}).pairs;
    EXPECT_LT(pixelsOf(pairs, 'A', 'V'), 0);
    for (const KernPair& p : pairs) EXPECT_TRUE(p.left != han && p.right != han);
}

// The test font has a legacy `kern` table alone: J then S closer by 2 pixels at
// 16 px. HarfBuzz splits such a value over both letters, which must neither
// halve the pair nor kern S then J.
TEST(FontKerning, ALegacyKernTablePairIsWholeAndOneWay) {
    for (const std::vector<uint32_t>& letters : {std::vector<uint32_t>{'J', 'S'}, std::vector<uint32_t>{'A', 'J', 'S', 'G'}}) {
        FontRenderer font(GS_TEST_FONT, 16, 4);
        ASSERT_TRUE(font.ready()) << font.failure();
        std::vector<KernPair> pairs = font.kerning(letters).pairs;
        ASSERT_EQ(pairs.size(), 1u) << letters.size() << " letters";
        EXPECT_EQ(pairs[0], (KernPair{'J', 'S', -2}));
    }
    FontRenderer large(GS_TEST_FONT, 32, 4);
    EXPECT_EQ(pixelsOf(large.kerning({'J', 'S'}).pairs, 'J', 'S'), -4);
}

TEST(FontKerning, AFontWithoutKerningHasNoPairs) {
    FontRenderer droid(GS_DROID_FALLBACK, 24, 4);
    ASSERT_TRUE(droid.ready()) << droid.failure();
    EXPECT_TRUE(droid.kerning({'A', 'T', 'V', 'W', 'o', 0x4E2D, 0x6C49}).pairs.empty());
}

}  // namespace
}  // namespace glyphsmith
