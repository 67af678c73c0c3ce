/*
 * Checks the LVGL binary font writer by writing fonts to temporary files and reading the bytes
 * back. madeGlyphs supplies synthetic glyphs through the GlyphStream interface, so a test varies
 * only the fields it cares about. The cmap and kerning tests parse or compare raw bytes at fixed
 * offsets, which ties them to the layout LVGL's loader expects. Field widths, the loca format and
 * the kerning table are also tested directly, without a file. The run-length tests encode pixels
 * and pass them through a decoder written here that follows LVGL's state machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "writers/font_writer.h"
#include "writers/lvgl_binary_font.h"
#include "writers/lvgl_binary_kern.h"
#include "writers/lvgl_rle.h"

using namespace glyphsmith;

namespace {

// The total counts the advance once but the offset and box widths twice, as each serves both x and
// y. The first case needs 5 + 2 * 4 + 2 * 5 = 23 bits. Spare bits go to the advance, since
// widening another field would add two at a time.
TEST(LvglBinaryFontHeader, NarrowestFieldsInWholeBytes) {
    const struct {
        int32_t advance, box, lowest, highest;
        // Expected widths after rounding up to whole bytes, not the narrowest ones.
        GlyphHeaderBits bits;
    } cases[] = {
        {16, 16, -2, 7, {6, 4, 5}},        // GB 2312 at 16 px: 23 bits, the advance takes the 24th
        {15, 15, -8, 7, {8, 4, 4}},        // 20 bits, raised to 24
        {255, 255, -128, 127, {8, 8, 8}},  // the widest LVGL keeps: 40 bits
        {0, 0, 0, 0, {4, 1, 1}},           // only empty glyphs: 5 bits, raised to 8
        {8, 31, -1, 0, {4, 1, 5}},         // -1..0 needs one signed bit: 16 bits as they are
    };
    for (const auto& c : cases) {
        GlyphHeaderBits bits = glyphHeaderBits(c.advance, c.box, c.lowest, c.highest);
        SCOPED_TRACE(std::to_string(c.advance) + " " + std::to_string(c.box));
        EXPECT_EQ(bits.advance, c.bits.advance);
        EXPECT_EQ(bits.offset, c.bits.offset);
        EXPECT_EQ(bits.box, c.bits.box);
        EXPECT_EQ(bits.total() % 8, 0);
    }
}

// The cases sit on both sides of each limit. The last size needs 33 bits, so the field is 64 bits
// wide; in 32 bits it would wrap to 0 and look like a tiny table. The result -1 means that no
// offset width fits.
TEST(LvglBinaryFontHeader, LocaOffsetsWideEnoughForTheGlyphTable) {
    const struct {
        uint64_t glyfBytes;
        int32_t format;
    } cases[] = {{8, 0}, {0xFFFF, 0}, {0x10000, 1}, {0xFFFFFFFFull, 1}, {0x100000000ull, -1}};
    for (const auto& c : cases) EXPECT_EQ(locaFormatFor(c.glyfBytes), c.format) << c.glyfBytes;
}

// A stream of glyphs made here: `shape` sets each one's fields.
GlyphStream madeGlyphs(std::function<void(Glyph&)> shape) {
    // Captures shape by value because the returned stream outlives this call.
    return [shape](uint32_t code, Glyph& glyph, StoredBitmap&) {
        // Starts from a fresh glyph so that nothing set for an earlier letter carries over.
        glyph = Glyph{};
        glyph.image.code = code;
        glyph.image.bpp = 8;
        glyph.image.boxWidth = glyph.image.width = glyph.image.rowBytes = 4;
        glyph.image.rows = 4;
        glyph.advance = 5;
        glyph.rendered = glyph.mapped = true;
        // Must run before the bytes are sized: a shape that changes rowBytes or rows then still
        // gets a bitmap of matching length. Untouched, a glyph has 4 * 4 = 16 bytes.
        shape(glyph);
        glyph.bytes.assign(static_cast<size_t>(glyph.image.rowBytes) * static_cast<size_t>(glyph.image.rows), 0x80);
        return std::string();
    };
}

struct Written {
    WalkReport report;
    // The file position after the writer returns; 0 shows that nothing was written.
    long bytes = 0;
};

// Shorthand with fixed facts. The six-argument call inside is glyphsmith's own writer, not a
// recursion into this two-argument overload.
Written writeFont(const std::vector<uint32_t>& letters, const GlyphStream& glyphs) {
    FontFacts facts;
    facts.bpp = 8;
    facts.size = 16;
    std::FILE* file = std::tmpfile();
    Written written;
    written.report = writeFont(lvglBinaryForm(), FontFiles{file, nullptr}, facts, letters, glyphs, WalkProgress{});
    // Has to be read before fclose, which also deletes the temporary file.
    written.bytes = std::ftell(file);
    std::fclose(file);
    return written;
}

// A glyph beyond what LVGL's loaded font keeps stops the writer before it writes a byte.
TEST(LvglBinaryFontLimits, AMisfitStopsBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        std::function<void(Glyph&)> shape;
        const char* reason;
    } cases[] = {
        {"wide box", [](Glyph& g) { g.image.boxWidth = g.image.rowBytes = 256; }, "its box width is 256, outside 0..255"},
        {"tall box", [](Glyph& g) { g.image.rows = 300; }, "its box height is 300, outside 0..255"},
        {"low offset", [](Glyph& g) { g.image.ofsY = -129; }, "its y offset is -129, outside -128..127"},
        {"far advance", [](Glyph& g) { g.advance = 256; }, "its advance is 256, outside 0..255"},
        // 64 KiB a glyph: the 17th starts at byte 1,048,576
        {"bitmaps past 1 MiB", [](Glyph& g) { g.image.boxWidth = g.image.rowBytes = g.image.rows = 255; },
         "beyond LVGL's 20-bit limit of 1,048,575"},
    };
    // Thirty-two letters, 0x4E00 to 0x4E1F. At 255 x 255 they hand over 32 * 65,025 = 2,080,800
    // bitmap bytes, well past the limit, while the default glyphs need only 512.
    std::vector<uint32_t> letters;
    for (uint32_t code = 0x4E00; code < 0x4E20; ++code) letters.push_back(code);
    for (const auto& c : cases) {
        Written written = writeFont(letters, madeGlyphs(c.shape));
        EXPECT_NE(written.report.failure.why.find(c.reason), std::string::npos) << c.name << ": " << written.report.failure;
        EXPECT_EQ(written.bytes, 0) << c.name;
    }
    // The control: the same letters with unaltered glyphs must succeed, so the refusals above come
    // from the shapes alone.
    Written fits = writeFont(letters, madeGlyphs([](Glyph&) {}));
    EXPECT_EQ(fits.report.failure, "");
    EXPECT_GT(fits.bytes, 0);
}

std::vector<uint32_t> codesFrom(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    for (uint32_t code = first; code <= last; ++code) codes.push_back(static_cast<uint32_t>(code));
    return codes;
}

// The file's sub-tables as LVGL's loader reads the cmap after the head:
// each record's range_start, range_length, glyph_id_start and entry count.
struct SubTable {
    // length counts the codes spanned, entries the letters among them. Letters 0x20, 0x41 and
    // 0xFFFF span 0xFFE0 codes with 3 entries. firstId is one-based.
    uint32_t start, length, firstId, entries;
    bool operator==(const SubTable& o) const {
        return start == o.start && length == o.length && firstId == o.firstId && entries == o.entries;
    }
};

// Lets gtest print a mismatch readably; std::dec comes before the ids so that only the codes
// appear in hex.
std::ostream& operator<<(std::ostream& out, const SubTable& t) {
    return out << "{0x" << std::hex << t.start << ", 0x" << t.length << std::dec << ", " << t.firstId << ", " << t.entries << "}";
}

// Expects letters in ascending order. When the writer refuses, the result is empty and failure
// holds its reason.
std::vector<SubTable> subTablesOf(const std::vector<uint32_t>& letters, std::string& failure) {
    FontFacts facts;
    facts.bpp = 8;
    facts.size = 16;
    std::FILE* file = std::tmpfile();
    // One-pixel glyphs keep the largest case, 65,536 letters, at 64 KiB of pixels instead of 1
    // MiB.
    WalkReport report = writeFont(lvglBinaryForm(), FontFiles{file, nullptr}, facts, letters,
                                  madeGlyphs([](Glyph& g) { g.image.boxWidth = g.image.rowBytes = g.image.rows = 1; }),
                                  WalkProgress{});
    failure = report.failure.why;
    std::string bytes(static_cast<size_t>(std::ftell(file)), '\0');
    // Besides going back to the start, this is the positioning call C requires between writing and
    // reading one stream.
    std::rewind(file);
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    std::fclose(file);
    // Reads little-endian, starting at the highest byte. The unsigned char cast keeps bytes from
    // 0x80 up from being sign-extended into the value.
    auto number = [&bytes](size_t at, int width) {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    std::vector<SubTable> tables;
    // A refused font leaves too few bytes for the fixed offsets below.
    if (bytes.size() < 60) return tables;
    const size_t cmap = number(0, 4);  // the head's length
    EXPECT_EQ(bytes.substr(cmap + 4, 4), "cmap");
    for (uint32_t i = 0; i < number(cmap + 8, 4); ++i) {
        // Records are 16 bytes each and follow the 12-byte cmap start, so the second one is at
        // cmap + 28.
        const size_t record = cmap + 12 + 16 * i;
        tables.push_back({number(record + 4, 4), number(record + 8, 2), number(record + 10, 2), number(record + 12, 2)});
        // The record's first field counts from the start of the cmap, not of the file.
        const size_t list = cmap + number(record, 4);
        // List entries are 16-bit distances from the range start. For the second Han table,
        // 0x20B9F + 0x9B37 = 0x2A6D6, and firstId 3 with k = 1 leads to letters[3].
        for (uint32_t k = 0; k < tables.back().entries; ++k)
            EXPECT_EQ(tables.back().start + number(list + 2 * k, 2), letters[tables.back().firstId - 1 + k]);
    }
    return tables;
}

// A sub-table spans at most 65,535 codes; LVGL 8.3 takes the code just past a
// sub-table as its own, so that code is never a letter. Letters of the BMP
// alone stay one sub-table, as they always were.
TEST(LvglBinaryFontCmap, SixteenBitSpansWithACodeFreeAfterEach) {
    // A full span from 0x41 ends at 0x1003F, and the code after it, 0x10040, lies inside this run.
    // The cut therefore has to move back to before 0x10030, leaving 0x41 alone.
    std::vector<uint32_t> acrossTheCut = {0x41};
    for (uint32_t code = 0x10030; code <= 0x10050; ++code) acrossTheCut.push_back(code);
    const struct {
        const char* name;
        std::vector<uint32_t> letters;
        std::vector<SubTable> tables;
    } cases[] = {
        {"the BMP end to end", {0x20, 0x41, 0xFFFF}, {{0x20, 0xFFE0, 1, 3}}},
        {"Han of both planes", {0x41, 0x4E00, 0x20B9F, 0x2A6D6}, {{0x41, 0x4DC0, 1, 2}, {0x20B9F, 0x9B38, 3, 2}}},
        {"a run where the span ends is cut before it", acrossTheCut, {{0x41, 1, 1, 1}, {0x10030, 0x21, 2, 33}}},
        {"the whole of planes 1 and 2 sparsely", {0x10000, 0x1FFFE, 0x2FFFC}, {{0x10000, 0xFFFF, 1, 2}, {0x2FFFC, 1, 3, 1}}},
    };
    for (const auto& c : cases) {
        std::string failure;
        std::vector<SubTable> tables = subTablesOf(c.letters, failure);
        EXPECT_EQ(failure, "") << c.name;
        EXPECT_EQ(tables, c.tables) << c.name;
        for (const SubTable& t : tables)
            EXPECT_FALSE(std::binary_search(c.letters.begin(), c.letters.end(), t.start + t.length)) << c.name;
    }
    std::string failure;
    // With 65,536 consecutive letters, even the longest span from 0x10000 ends at 0x1FFFE with the
    // letter 0x1FFFF right behind it. No cut leaves a free code, so the writer has to refuse.
    EXPECT_TRUE(subTablesOf(codesFrom(0x10000, 0x1FFFF), failure).empty());
    EXPECT_NE(failure.find("run on unbroken for 65,535 codes"), std::string::npos) << failure;
}

// For ASCII text only: each char becomes one code. Callers list the characters in ascending order,
// as a font's letters are.
std::vector<uint32_t> codesOf(const std::string& text) { return std::vector<uint32_t>(text.begin(), text.end()); }

// Every pair of "ABC" x "VWX", each -1 px: one class on either side.
std::vector<KernPair> threeByThree() {
    std::vector<KernPair> pairs;
    // Iterates a std::string because a bare literal would also yield its terminating zero as a
    // letter.
    for (char left : std::string("ABC"))
        for (char right : std::string("VWX"))
            pairs.push_back({static_cast<uint32_t>(left), static_cast<uint32_t>(right), -1});
    return pairs;
}

// The kern table as LVGL's loader (load_kern) reads it: label, format, three
// bytes of padding, then format 0's pair count, glyph id pairs and values,
// or format 3's map length, class counts, left and right maps by glyph id and
// values. Glyph ids are the places in the font's letters plus one.
TEST(LvglBinaryFontKern, TableBytes) {
    // In the first case " ATVo" gives A id 2, T 3, V 4 and o 5; A-Y is dropped, and -2 px is
    // stored as -2 * 16 = -32, or 0xE0. The same nine pairs take classes with 7 letters, where two
    // maps of 8 bytes and one value beat 27 bytes, but pairs with 95 letters, where the maps alone
    // need 192.
    const struct {
        const char* name;
        std::vector<KernPair> pairs;
        std::vector<uint32_t> letters;
        int32_t scale;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"pairs with 8-bit ids; a pair of a letter the font lacks left out",
         {{'A', 'V', -2}, {'A', 'Y', -1}, {'T', 'o', -3}, {'V', 'A', -2}},
         codesOf(" ATVo"),
         16,
         {25, 0, 0, 0, 'k', 'e', 'r', 'n', 0, 0, 0, 0, 3, 0, 0, 0,  //
          2, 4, 3, 5, 4, 2, 0xE0, 0xD0, 0xE0}},
        {"pairs with 16-bit ids past 256 glyph ids, whole pixels past 8",
         {{'A', 'V', -9}},
         codesFrom(0x20, 0x120),
         256,
         {21, 0, 0, 0, 'k', 'e', 'r', 'n', 0, 0, 0, 0, 1, 0, 0, 0,  //
          34, 0, 55, 0, 0xF7}},
        {"classes, the maps by glyph id",
         threeByThree(),
         codesOf(" ABCVWX"),
         16,
         {33, 0, 0, 0, 'k', 'e', 'r', 'n', 3, 0, 0, 0, 8, 0, 1, 1,  //
          0, 0, 1, 1, 1, 0, 0, 0,                                   // left classes
          0, 0, 0, 0, 0, 1, 1, 1,                                   // right classes
          0xF0}},
        {"pairs where maps of every glyph id outgrow them",
         threeByThree(),
         codesFrom(0x20, 0x7E),
         16,
         {43, 0, 0, 0, 'k', 'e', 'r', 'n', 0, 0, 0, 0, 9, 0, 0, 0,  //
          34, 55, 34, 56, 34, 57, 35, 55, 35, 56, 35, 57, 36, 55, 36, 56, 36, 57,  //
          0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
        {"no pairs: no table", {}, codesOf(" AV"), 0, {}},
        {"no pair the font holds: no table", {{'A', 'Y', -1}}, codesOf(" AV"), 0, {}},
    };
    for (const auto& c : cases) {
        BinaryKern kern = binaryKernTable(c.pairs, c.letters);
        EXPECT_EQ(kern.bytes, c.bytes) << c.name;
        EXPECT_EQ(kern.scale, c.scale) << c.name;
    }
}

// The head counts the kern table and holds its scale; the table ends the file.
TEST(LvglBinaryFontKern, HeadCountsTheTable) {
    const std::vector<uint32_t> letters = codesOf(" AVo");
    for (bool kerned : {false, true}) {
        FontFacts facts;
        facts.bpp = 4;
        // Both pairs use letters the font has; otherwise they would be left out and no table
        // written.
        if (kerned) facts.kerning = {{'A', 'V', -2}, {'V', 'o', -1}};
        std::FILE* file = std::tmpfile();
        ASSERT_EQ(writeFont(lvglBinaryForm(), FontFiles{file, nullptr}, facts, letters, madeGlyphs([](Glyph&) {}), WalkProgress{}).failure, "");
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        SCOPED_TRACE(kerned ? "kerned" : "not kerned");
        // TableBytes checks the content, so here the function's own result serves to check where
        // the table lands.
        const std::vector<uint8_t> kern = binaryKernTable(facts.kerning, letters).bytes;
        EXPECT_EQ(kern.empty(), !kerned);
        EXPECT_EQ(bytes.at(12), kerned ? 4 : 3);  // tables_count
        EXPECT_EQ(bytes.at(32), kerned ? 16 : 0);  // kerning_scale
        // Keeps the iterator subtraction below from reaching before the start.
        ASSERT_GE(bytes.size(), kern.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<long>(kern.size()), bytes.end()), kern);
        // Built with an explicit length because the data contains zero bytes.
        const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(text.find("kern") != std::string::npos, kerned);
    }
}

// LVGL's decoder (lv_font_fmt_txt.c's rle_next and the prefilter), for the round trip.
std::vector<uint8_t> lvglDecode(const std::vector<uint8_t>& in, int32_t width, int32_t rows, int32_t bpp) {
    size_t touched = 0;  // past the last byte LVGL's get_bits reads: the field's byte, and the next when the field reaches its end
    auto bits = [&in, &touched](uint32_t at, int32_t count) {
        // A field that ends exactly on a byte boundary counts the next byte too: 8 bits at bit 0
        // touch two bytes. The stream must therefore hold that byte even when it carries no pixel.
        touched = std::max(touched, size_t(at >> 3) + ((at & 7) + uint32_t(count) >= 8 ? 2 : 1));
        uint32_t value = 0;
        for (int32_t i = 0; i < count; ++i, ++at) value = value << 1 | ((in.at(at >> 3) >> (7 - (at & 7))) & 1u);
        return value;
    };
    // Single reads a literal, Repeat one flag bit per pixel, Counter a run of known length. Two
    // equal literals in a row start Repeat.
    enum { Single, Repeat, Counter } state = Single;
    uint32_t at = 0, count = 0;
    uint8_t previous = 0;
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * rows; ++i) {
        uint8_t pixel = 0;
        if (state == Single) {
            pixel = static_cast<uint8_t>(bits(at, bpp));
            // previous starts at 0, so without the test on at a first pixel of 0 would pass for a
            // repeat.
            if (at != 0 && pixel == previous) state = Repeat, count = 0;
            previous = pixel;
            at += static_cast<uint32_t>(bpp);
        } else if (state == Repeat) {
            bool more = bits(at++, 1);
            ++count;
            pixel = previous;
            // The eleventh one bit brings a 6-bit count n. This pixel and the next n - 1 repeat
            // the old value, then a literal follows. One run thus covers at most 2 + 10 + 63 = 75
            // pixels before a new literal is needed. With n = 0 the literal replaces this very
            // pixel.
            if (more && count == 11) {
                count = bits(at, 6);
                at += 6;
                if (count != 0) state = Counter;
                else pixel = previous = static_cast<uint8_t>(bits(at, bpp)), at += static_cast<uint32_t>(bpp), state = Single;
            } else if (!more) {
                pixel = previous = static_cast<uint8_t>(bits(at, bpp)), at += static_cast<uint32_t>(bpp), state = Single;
            }
        } else {
            pixel = previous;
            if (--count == 0)
                pixel = previous = static_cast<uint8_t>(bits(at, bpp)), at += static_cast<uint32_t>(bpp), state = Single;
        }
        pixels.push_back(pixel);
    }
    EXPECT_EQ(touched, in.size()) << "LVGL reads every stored byte and none past them";
    // Undoes the filter that XORs each row with the one above. Going forward matters: the row
    // above must already be restored. The first row is stored as it is.
    for (size_t i = static_cast<size_t>(width); i < pixels.size(); ++i) pixels[i] ^= pixels[i - static_cast<size_t>(width)];
    return pixels;
}

// Packs from the high bit down with no padding between rows. At 4 bpp, pixel 1 starts at bit 4 and
// is shifted by 8 - 4 - 4 = 0. Depths of 1, 2, 4 and 8 never split a pixel across bytes.
std::vector<uint8_t> packed(const std::vector<uint8_t>& pixels, int32_t bpp) {
    std::vector<uint8_t> out((pixels.size() * static_cast<size_t>(bpp) + 7) / 8, 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
        size_t bit = i * static_cast<size_t>(bpp);
        out[bit >> 3] |= static_cast<uint8_t>(pixels[i] << (8 - bpp - static_cast<int32_t>(bit & 7)));
    }
    return out;
}

// Runs of every length across the 11 ones and the 6-bit count (up to 10 + 63
// pixels and past it), flat and noisy glyphs, at every depth.
TEST(LvglRle, LvglsDecoderGivesThePixelsBack) {
    // A fixed seed makes the noise the same on each run.
    std::mt19937 random(7);
    for (int32_t bpp : {1, 2, 4, 8}) {
        const uint32_t top = (1u << bpp) - 1u;
        std::vector<std::vector<uint8_t>> glyphs;
        std::vector<uint8_t> runs;
        // Neighbouring runs differ in value at each depth. The row filter turns the last one, 160
        // pixels, into 8 changed pixels and 152 zeros, longer than one counted run can hold.
        for (uint32_t length = 1; length <= 160; ++length) runs.insert(runs.end(), length, static_cast<uint8_t>(length % (top + 1)));
        glyphs.push_back(runs);
        glyphs.push_back(std::vector<uint8_t>(64 * 3, static_cast<uint8_t>(top)));
        // Begins with a 0 pixel, which the decoder must not take for a repeat.
        glyphs.push_back(std::vector<uint8_t>(64 * 3, 0));
        std::vector<uint8_t> noise(64 * 5);
        // About two thirds zeros, mixing literals with short runs.
        for (uint8_t& pixel : noise) pixel = static_cast<uint8_t>(random() % 3 == 0 ? random() & top : 0);
        glyphs.push_back(noise);
        for (const std::vector<uint8_t>& pixels : glyphs) {
            // Eight pixels fill whole bytes at each depth, so rows meet on byte boundaries.
            const int32_t width = 8, rows = static_cast<int32_t>(pixels.size() / 8);
            std::vector<uint8_t> whole(pixels.begin(), pixels.begin() + width * rows);
            std::vector<uint8_t> stream = compressLvglRle(packed(whole, bpp).data(), width, rows, bpp);
            EXPECT_EQ(lvglDecode(stream, width, rows, bpp), whole) << bpp << " bpp, " << whole.size() << " pixels";
        }
    }
}

}  // namespace
