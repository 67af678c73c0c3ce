// The model a font's forms are written from: where each stored bitmap lies,
// what each storage stores, and where a walk stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/font_model.h"

using namespace glyphsmith;

namespace {

// A glyph made here: `rows` rows of `rowBytes` bytes at 8 bpp, every byte `ink`.
struct MadeGlyph {
    int32_t rowBytes;
    int32_t rows;
    uint8_t ink;
    // False makes a failed letter: madeStream keeps its box but gives it no bytes, so it takes no
    // room.
    bool rendered = true;
};

// The first entry answers for code 0x41, the next for 0x42, and so on; at() throws for a code past
// the table. The lambda holds its own copy of the table, so a temporary may be passed in.
GlyphStream madeStream(const std::vector<MadeGlyph>& made) {
    return [made](uint32_t code, Glyph& glyph, StoredBitmap&) {
        const MadeGlyph& m = made.at(code - 0x41u);
        glyph = Glyph{};
        glyph.image.code = code;
        glyph.image.label[0] = static_cast<char>(code);
        glyph.image.bpp = 8;
        glyph.image.boxWidth = glyph.image.width = glyph.image.rowBytes = m.rowBytes;
        glyph.image.rows = m.rows;
        glyph.advance = m.rowBytes + 1;
        glyph.rendered = m.rendered;
        glyph.mapped = true;
        if (m.rendered) glyph.bytes.assign(static_cast<size_t>(m.rowBytes * m.rows), m.ink);
        // An empty string lets the walk go on, also after a letter that was not rendered: a failed
        // letter is no failure of the walk.
        return std::string();
    };
}

// Counts up from 0x41 without gaps, as madeStream's index needs: a count of 3 gives 0x41, 0x42,
// 0x43.
std::vector<uint32_t> lettersFor(size_t count) {
    std::vector<uint32_t> letters;
    for (size_t i = 0; i < count; ++i) letters.push_back(static_cast<uint32_t>(0x41 + i));
    return letters;
}

FontModel modelOf(const std::vector<MadeGlyph>& made, const BitmapLayout& layout, const GlyphFit& fits = {}) {
    FontFacts facts;
    facts.bpp = 8;
    return buildFontModel(facts, layout, lettersFor(made.size()), madeStream(made), WalkProgress{}, fits);
}

std::vector<int64_t> startsOf(const FontModel& model) {
    std::vector<int64_t> starts;
    for (const ModelGlyph& g : model.glyphs) starts.push_back(g.start);
    return starts;
}

std::vector<int32_t> lengthsOf(const FontModel& model) {
    std::vector<int32_t> lengths;
    for (const ModelGlyph& g : model.glyphs) lengths.push_back(g.length);
    return lengths;
}

// A 3-byte-wide glyph, a failed letter, a box without pixels, a 2 x 2 glyph.
const std::vector<MadeGlyph> kMixed = {{3, 2, 0x11}, {4, 4, 0x22, false}, {5, 0, 0x33}, {2, 2, 0x44}};

TEST(FontModel, PlacesEachStoredBitmapWhereTheLayoutSays) {
    const struct {
        const char* name;
        BitmapLayout layout;
        std::vector<int64_t> starts;
        std::vector<int32_t> lengths;
        size_t bitmapBytes;
    } cases[] = {
        {"plain, one after the other", {BitmapStorage::Plain, 1, 1}, {0, 6, 6, 6}, {6, 0, 0, 4}, 10},
        {"every glyph at a multiple of 8", {BitmapStorage::Plain, 1, 8}, {0, 8, 8, 8}, {6, 0, 0, 4}, 12},
        {"rows padded to 4 bytes", {BitmapStorage::PaddedRows, 4, 1}, {0, 8, 8, 8}, {8, 0, 0, 8}, 16},
        {"padded rows, each glyph at 16", {BitmapStorage::PaddedRows, 4, 16}, {0, 16, 16, 16}, {8, 0, 0, 8}, 24},
    };
    for (const auto& c : cases) {
        FontModel model = modelOf(kMixed, c.layout);
        ASSERT_EQ(model.walk.failure, "") << c.name;
        EXPECT_EQ(startsOf(model), c.starts) << c.name;
        EXPECT_EQ(lengthsOf(model), c.lengths) << c.name;
        EXPECT_EQ(model.bitmaps.size(), c.bitmapBytes) << c.name;
        EXPECT_EQ(model.walk.storedBytes, static_cast<int64_t>(c.bitmapBytes)) << c.name;
        EXPECT_EQ(model.letters, lettersFor(kMixed.size())) << c.name;
    }
}

TEST(FontModel, PaddingAndRowEndsAreZeroBytes) {
    // The first glyph takes 2 rows of 4 bytes, a gap of 8 brings the second to 16, and its one
    // padded row ends the data at 20.
    FontModel model = modelOf({{3, 2, 0x11}, {2, 1, 0x44}}, {BitmapStorage::PaddedRows, 4, 16});
    const std::vector<uint8_t> first = {0x11, 0x11, 0x11, 0, 0x11, 0x11, 0x11, 0};
    EXPECT_EQ(std::vector<uint8_t>(model.bitmaps.begin(), model.bitmaps.begin() + 8), first);
    EXPECT_EQ(std::vector<uint8_t>(model.bitmaps.begin() + 8, model.bitmaps.begin() + 16), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(std::vector<uint8_t>(model.bitmaps.begin() + 16, model.bitmaps.end()),
              (std::vector<uint8_t>{0x44, 0x44, 0, 0}));
}

TEST(FontModel, CompressedStorageKeepsWhatDoesNotShrinkRaw) {
    // 16 x 16 of one shade compresses; a 2 x 1 glyph cannot get smaller.
    FontModel model = modelOf({{16, 16, 0x55}, {2, 1, 0x12}}, {BitmapStorage::Compressed, 1, 1});
    ASSERT_EQ(model.glyphs.size(), 2u);
    EXPECT_LT(model.glyphs[0].length, 256);
    EXPECT_FALSE(model.glyphs[0].raw());
    EXPECT_TRUE(model.glyphs[1].raw());
    EXPECT_EQ(model.largestStored, std::max(model.glyphs[0].length, 2));
    EXPECT_EQ(model.walk.largestBitmap, 256) << "the largest bitmap as rendered";
}

TEST(FontModel, TheStoredBitmapAStreamPreparedIsTaken) {
    // A parallel stream runs the storage's work ahead and marks it done.
    FontFacts facts;
    facts.bpp = 8;
    GlyphStream made = madeStream({{2, 1, 0x12}});
    // `made` is held by reference, so it has to outlive the walk below.
    GlyphStream prepared = [&made](uint32_t code, Glyph& glyph, StoredBitmap& stored) {
        std::string why = made(code, glyph, stored);
        // The glyph itself is two bytes of 0x12, so a lone 0xAB in the model can only come from
        // here.
        stored.bytes = {0xAB};
        stored.done = true;
        return why;
    };
    FontModel model = buildFontModel(facts, {BitmapStorage::Compressed, 1, 1}, {0x41}, prepared, WalkProgress{}, {});
    EXPECT_EQ(model.bitmaps, std::vector<uint8_t>{0xAB});
}

TEST(FontModel, AGlyphThatDoesNotFitStopsTheWalkThere) {
    std::vector<int64_t> checkedAt;
    GlyphFit fits = [&checkedAt](const GlyphImage& image, int32_t, int64_t start) {
        checkedAt.push_back(start);
        return image.code == 0x43 ? std::string("C does not fit") : std::string();
    };
    // A ends at 6, so B starts at 8; B ends at 9, so C would start at 12. C is refused, and D is
    // neither checked nor stored.
    FontModel model = modelOf({{3, 2, 1}, {1, 1, 2}, {2, 2, 3}, {1, 1, 4}}, {BitmapStorage::Plain, 1, 4}, fits);
    EXPECT_EQ(model.walk.failure, "C does not fit");
    EXPECT_EQ(model.glyphs.size(), 2u);
    EXPECT_EQ(checkedAt, (std::vector<int64_t>{0, 8, 12})) << "each glyph is checked where it would start";
}

// 8 bpp: a 4 x 3 glyph whose ink is the middle 2 x 1, one without ink, a failed letter.
GlyphStream edgedStream() {
    // Unlike madeStream, this does not reset the glyph it is given, so for C the box and bytes of
    // the letter before stay in it.
    return [](uint32_t code, Glyph& glyph, StoredBitmap&) {
        glyph.image.code = code;
        glyph.image.bpp = 8;
        glyph.advance = 5;
        glyph.rendered = code != 0x43;  // C fails: it keeps the image before, as the renderer leaves it
        glyph.mapped = true;
        if (code == 0x43) return std::string();
        glyph.image.boxWidth = glyph.image.width = glyph.image.rowBytes = 4;
        glyph.image.rows = 3;
        glyph.image.ofsX = 1;
        glyph.image.ofsY = -1;
        glyph.bytes.assign(12, 0);
        // With 4 bytes a row, 5 and 6 are columns 1 and 2 of the middle row.
        if (code == 0x41) glyph.bytes[5] = glyph.bytes[6] = 0x80;
        return std::string();
    };
}

TEST(FontModel, TrimmedStorageKeepsTheInkBoxOnly) {
    FontFacts facts;
    facts.bpp = 8;
    std::vector<std::string> checked;
    GlyphFit fits = [&checked](const GlyphImage& image, int32_t, int64_t) {
        checked.push_back(std::to_string(image.boxWidth) + "x" + std::to_string(image.rows));
        return std::string();
    };
    for (BitmapStorage storage : {BitmapStorage::Plain, BitmapStorage::PaddedRows}) {
        // `fits` fills the same list for both storages, so the first round's entries have to go.
        checked.clear();
        BitmapLayout layout{storage, 4, 1, true};
        FontModel model = buildFontModel(facts, layout, {0x41, 0x42, 0x43}, edgedStream(), WalkProgress{}, fits);
        ASSERT_EQ(model.walk.failure, "");
        ASSERT_EQ(model.glyphs.size(), 3u);
        const GlyphImage& a = model.glyphs[0].image;
        // One empty column goes on the left and one empty row above and below, so the offsets move
        // from 1, -1 to 2, 0.
        EXPECT_EQ(std::vector<int32_t>({a.boxWidth, a.rows, a.ofsX, a.ofsY}), std::vector<int32_t>({2, 1, 2, 0}));
        // Plain storage ignores the row alignment of 4; padded rows bring the 2-byte row up to it.
        EXPECT_EQ(model.glyphs[0].length, storage == BitmapStorage::Plain ? 2 : 4);
        EXPECT_EQ(std::vector<uint8_t>(model.bitmaps.begin(), model.bitmaps.begin() + 2), (std::vector<uint8_t>{0x80, 0x80}));
        EXPECT_FALSE(model.glyphs[1].inked()) << "no ink: a 0 x 0 box";
        EXPECT_EQ(model.glyphs[1].image.boxWidth, 0);
        EXPECT_EQ(model.glyphs[2].image.boxWidth, 4) << "a failed letter is kept as the renderer left it";
        EXPECT_EQ(checked, (std::vector<std::string>{"2x1", "0x0", "4x3"})) << "the form checks the stored box";
        EXPECT_EQ(model.largestUnpacked, 2);
        EXPECT_EQ(model.walk.largestBitmap, 12) << "the largest bitmap as rendered";
        // A and B count 4 x 3 = 12 bytes each; C adds nothing, as it was not rendered.
        EXPECT_EQ(model.walk.bitmapBytes, 24);
        EXPECT_EQ(model.walk.keptBytes, 2) << "the bitmaps less their empty edges";
    }
}

TEST(FontModel, KerningIsBuiltOnceTheWalkSucceeds) {
    FontFacts facts;
    facts.bpp = 8;
    facts.kerning = {{0x41, 0x42, -2}};
    // The default layout will do, as only the kerning is looked at.
    FontModel model = buildFontModel(facts, {}, {0x41, 0x42}, madeStream({{1, 1, 1}, {1, 1, 1}}), WalkProgress{}, {});
    ASSERT_FALSE(model.kerning.empty());
    EXPECT_EQ(model.kerning.letters, (std::vector<uint32_t>{0x41, 0x42}));
}

}  // namespace
