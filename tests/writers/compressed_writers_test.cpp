#include <gtest/gtest.h>

#include <string>

#include "writer_fixture.h"
#include "writers/glyph_compression.h"

using namespace glyphsmith;

// Where each form puts a compressed glyph and its stored length, so the
// generated code reads it in one read of a known size.

namespace {

const std::string kFont = GS_TEST_FONT;
const WriterFonts kCompressed{{}, Advance::BearingPlusWidth, true, {}};

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

std::string repeat(const std::string& row, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += row;
    return out;
}

// At 16 px and 4 bpp the test font's A is 5 x 3, C 3 x 6, both fully inked;
// as rendered their rows are raised to whole bytes, 6 and 4 pixels, which a
// compressed font leaves out: its pixels are one bit stream of the ink's box.
const std::string kRawA = repeat(bytes({0xFF}), 7) + bytes({0xF0});
const std::string kRawC = repeat(bytes({0xFF}), 9);

std::string packed(const std::string& raw, int32_t width, int32_t rows) {
    CompressedGlyph glyph = compressGlyph(reinterpret_cast<const uint8_t*>(raw.data()), static_cast<int32_t>(raw.size()),
                                          width, rows, 4);
    EXPECT_FALSE(glyph.raw);
    return std::string(glyph.bytes.begin(), glyph.bytes.end());
}

TEST(CompressedLevel0, RecordsHoldTheStoredLengthBeforeTheStoredBytes) {
    WriterRun run = runWriter(WriterKind::BinLevel0, kFont, "CA", 16, 4, "myFont", kCompressed);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    std::string a = packed(kRawA, 5, 3), c = packed(kRawC, 3, 6);
    uint32_t recordC = 20 + 8 + static_cast<uint32_t>(a.size());
    std::string expected = bytes({0x41, 0x00, 0x43, 0x00, 4, 0, 0, 0}) + bytes({20, 0, 0, 0}) + bytes({0, 0, 0, 0}) +
                           bytes({static_cast<int>(recordC), 0, 0, 0}) +
                           bytes({6, 5, 3, 1, 2, 0, static_cast<int>(a.size()), 0}) + a +
                           bytes({3, 3, 6, 0, 0xFC, 0, static_cast<int>(c.size()), 0}) + c;
    EXPECT_EQ(run.bin, expected);
    EXPECT_EQ(run.report.bitmapBytes, 9 + 12);
    EXPECT_EQ(run.report.storedBytes, static_cast<int64_t>(a.size() + c.size()));
    // the largest read is an 8-byte record now; the cache entry holds it, 16 bytes of RAM
    EXPECT_NE(run.c.find("//static uint8_t __g_font_buf[8];\n"), std::string::npos);
    EXPECT_NE(run.c.find("//descriptor cache: 128 entries, 2048 bytes of RAM"), std::string::npos);
    EXPECT_NE(run.c.find("    uint8_t r;\n    uint16_t size;\n}glyph_dsc_t;"), std::string::npos);
    // C's 3 x 6 pixels, not the 4 x 6 of its rows as rendered
    EXPECT_NE(run.c.find("//unpacked glyph: 9 bytes of RAM (the largest glyph at 4 bpp)"), std::string::npos);
    EXPECT_NE(run.c.find("static uint8_t __user_font_unpacked[9];"), std::string::npos);
}

TEST(CompressedLevel1, LengthsFromConsecutiveIndexesAndTheEnd) {
    WriterRun run = runWriter(WriterKind::BinLevel1, kFont, "CA", 16, 4, "myFont", kCompressed);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    std::string a = packed(kRawA, 5, 3), c = packed(kRawC, 3, 6);
    EXPECT_EQ(run.bin, a + c);
    EXPECT_NE(run.c.find("\t{.bitmap_index = " + std::to_string(a.size()) + ", .adv_w = 3, .box_h = 6, .box_w = 3,"),
              std::string::npos);
    EXPECT_NE(run.c.find("#define __USER_FONT_BITMAP_END " + std::to_string(a.size() + c.size()) + "u\n"),
              std::string::npos);
    EXPECT_NE(run.c.find("//static uint8_t __g_font_buf[" + std::to_string(std::max(a.size(), c.size())) + "];\n"),
              std::string::npos);
}

// DejaVu Sans at 9 px and 8 bpp: the full stop is 2 x 1 pixels, which no
// packing shrinks, so it keeps its raw bytes and shade preview; A is packed.
TEST(CompressedArray, PackedBytesAndRawOnesInOneBitmapArray) {
    WriterRun run = runWriter(WriterKind::Array, GS_DEJAVU_SANS, "A.", 9, 8, "myFont", kCompressed);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    EXPECT_NE(run.c.find("/* . */\n0x08, 0xe4, \t//+@\n"), std::string::npos) << run.c;
    size_t a = run.c.find("/* A */\n");
    ASSERT_NE(a, std::string::npos);
    EXPECT_EQ(run.c.find("\t//", a), std::string::npos);  // packed bytes carry no preview
    EXPECT_NE(run.c.find("\t{.bitmap_index = 2, "), std::string::npos);  // A follows the dot's 2 raw bytes
    EXPECT_LT(run.report.storedBytes, run.report.bitmapBytes);
    EXPECT_NE(run.c.find("static uint32_t __user_font_stored_size(const lv_font_fmt_txt_dsc_t * fdsc, uint32_t i)"),
              std::string::npos);
    EXPECT_NE(run.c.find("__user_font_unpack_lvgl8(&fdsc->glyph_bitmap[gdsc->bitmap_index]"), std::string::npos);
}

}  // namespace
