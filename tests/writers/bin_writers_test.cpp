/*
 * Runs the writers of the two binary font forms on short texts and compares the .bin bytes and
 * pieces of the generated C code with values worked out by hand. At level 0 the .bin holds a
 * header, an offset table and glyph records with their bitmaps, so those tests follow offsets
 * through the bytes. At level 1 it holds bitmaps alone, so those tests look for the tables in the
 * C text. The last tests compare stubs with and without a firmware read function, and check codes
 * above U+FFFF, where the C-array form joins in.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "writer_fixture.h"
#include "writers/crc32.h"

using namespace glyphsmith;

namespace {

const std::string kFont = GS_TEST_FONT;

// Takes ints because a braced char list would reject constants such as 0xFF as narrowing where
// char is signed; the cast keeps the low eight bits. Appending one char at a time also keeps zero
// bytes, at which a string built from a C literal would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// At 16 px and 4 bpp: A is 5 x 3 at (1, 2), stored 6 wide in 3 bytes a row;
// C is 3 x 6 at (0, -4), stored 4 wide in 2 bytes a row. Both fully inked.
const std::string kRowA = bytes({0xFF, 0xFF, 0xF0});
const std::string kRowC = bytes({0xFF, 0xF0});

std::string repeat(const std::string& row, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += row;
    return out;
}

TEST(BinLevel0, HeaderOffsetTableAndRecords) {
    // The text is CA but the output runs in code order, so A's record comes first. The table has
    // one slot for each code from min to max; B was not asked for, so its slot is 0. Three slots
    // after the 8-byte header put the first record at 8 + 3 * 4 = 20, and A's 6 + 9 bytes put C's
    // at 35.
    WriterRun run = runWriter(WriterKind::BinLevel0, kFont, "CA", 16, 4);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    std::string expected = bytes({0x41, 0x00, 0x43, 0x00, 4, 0, 0, 0}) +  // min, max, bpp, reserved
                           bytes({20, 0, 0, 0}) + bytes({0, 0, 0, 0}) + bytes({35, 0, 0, 0}) +
                           bytes({6, 6, 3, 1, 2, 0}) + repeat(kRowA, 3) +  // record of A at 20: advance 1 + 5
                           bytes({3, 4, 6, 0, 0xFC, 0}) + repeat(kRowC, 6);  // record of C at 35
    EXPECT_EQ(run.bin, expected);
    EXPECT_NE(run.c.find("    .min = 0x0041,\n    .max = 0x0043,\n    .bpp = 4,\n"), std::string::npos);
    // The buffer must hold the largest single read: C's bitmap of 12 bytes, against 9 for A's, 6
    // for a record and 4 for a table slot.
    EXPECT_NE(run.c.find("//static uint8_t __g_font_buf[12];\n"), std::string::npos);
    EXPECT_NE(run.c.find("Level0\nlv_font_t myFont = {\n"), std::string::npos);
    // A reaches up to 2 + 3 = 5 above the base line and C goes down to -4, so the line is 5 + 4 =
    // 9 high with its base 4 from the bottom.
    EXPECT_NE(run.c.find("    .line_height = 9,\n    .base_line = 4,\n"), std::string::npos);
}

TEST(BinLevel0, SingleLetterAndTheSpaceAlone) {
    WriterRun one = runWriter(WriterKind::BinLevel0, kFont, "A", 16, 4);
    ASSERT_TRUE(one.wrote());
    EXPECT_EQ(readLittleEndian(one.bin, 0, 2), 0x41u);
    EXPECT_EQ(readLittleEndian(one.bin, 2, 2), 0x41u);
    EXPECT_EQ(readLittleEndian(one.bin, 8, 4), 12u);
    EXPECT_EQ(one.bin.size(), 12u + 6 + 9);

    WriterRun space = runWriter(WriterKind::BinLevel0, kFont, " ", 24, 4);
    ASSERT_TRUE(space.wrote());
    // The space keeps 6 as its advance and box width but has 0 rows, so the file ends right after
    // its record, at 12 + 6 = 18 bytes.
    EXPECT_EQ(space.bin, bytes({0x20, 0, 0x20, 0, 4, 0, 0, 0, 12, 0, 0, 0, 6, 6, 0, 0, 0, 0}));
    // The generated code still reads a 4-byte slot and a 6-byte record.
    EXPECT_NE(space.c.find("//static uint8_t __g_font_buf[6];\n"), std::string::npos);
}

TEST(BinLevel0, OneBitGlyphIsAContinuousStream) {
    WriterRun run = runWriter(WriterKind::BinLevel0, kFont, "A", 16, 1);
    ASSERT_TRUE(run.wrote());
    // At 1 bpp the box stays 5 wide, without a raised column, and rows are not padded: 3 rows of 5
    // pixels are 15 bits in 2 bytes, where a byte for each row would take 3. substr(12) skips the
    // header and the single slot.
    EXPECT_EQ(run.bin.substr(12), bytes({6, 5, 3, 1, 2, 0, 0xFF, 0xFE}));  // 15 set bits, then a fill bit
}

TEST(BinLevel1, BitmapsAloneAndTablesInTheCFile) {
    WriterRun run = runWriter(WriterKind::BinLevel1, kFont, "CA", 16, 4);
    ASSERT_TRUE(run.wrote()) << run.report.failure;
    // No header, table or record comes before the bitmaps; that A starts at 0 and C at 9 is told
    // by bitmap_index in the C text.
    EXPECT_EQ(run.bin, repeat(kRowA, 3) + repeat(kRowC, 6));
    EXPECT_NE(run.c.find("static const glyph_dsc_t glyph_dsc[] = {\n"
                         "\t{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 6, .ofs_x = 1, .ofs_y = 2},/*(A)*/\n"
                         "\t{.bitmap_index = 9, .adv_w = 3, .box_h = 6, .box_w = 4, .ofs_x = 0, .ofs_y = -4},/*(C)*/\n"
                         "\n};\n\n\n"),
              std::string::npos)
        << run.c;
    EXPECT_NE(run.c.find("static const uint16_t unicode_list[] = {\n\t0x0041,\t/*(A)*/\n\t0x0043,\t/*(C)*/\n"
                         "\t0x0000,\t/*(list end)*/\n\n};\n\n\n"),
              std::string::npos);
    EXPECT_NE(run.c.find("//static uint8_t __g_font_buf[12];\n"), std::string::npos);
    EXPECT_NE(run.c.find("Level1\nlv_font_t myFont = {\n"), std::string::npos);
    EXPECT_NE(run.c.find("    .line_height = 9,\n    .base_line = 4,\n"), std::string::npos);
}

TEST(BinLevel1, SpaceGivesNoBytesAndTheSmallestRead) {
    WriterRun run = runWriter(WriterKind::BinLevel1, kFont, " A", 16, 1);
    ASSERT_TRUE(run.wrote());
    EXPECT_EQ(run.bin, bytes({0xFF, 0xFE}));
    // Space and A share bitmap_index 0, since the space adds no bytes to the .bin; its box_h of 0
    // marks it as having no bitmap.
    EXPECT_NE(run.c.find("\t{.bitmap_index = 0, .adv_w = 4, .box_h = 0, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*( )*/\n"
                         "\t{.bitmap_index = 0, .adv_w = 6,"),
              std::string::npos);
    WriterRun space = runWriter(WriterKind::BinLevel1, kFont, " ", 16, 4);
    EXPECT_EQ(space.bin, "");
    EXPECT_NE(space.c.find("//static uint8_t __g_font_buf[1];\n"), std::string::npos);
}

TEST(BinWriters, AFailedLetterIsAnEmptyGlyphWithItsOwnLabel) {
    // A letter that fails does not fail the run: it is counted in the report and keeps its place
    // in the output, so wrote() is still true.
    WriterRun level0 = runWriter(WriterKind::BinLevel0, GS_SOME_BROKEN_FONT, "AH", 16, 4);
    ASSERT_TRUE(level0.wrote()) << level0.report.failure;
    // min 0x41, max 0x48: 8 slots; A's record at 40, H's right after it with no bitmap.
    EXPECT_EQ(readLittleEndian(level0.bin, 8 + 4 * 7, 4), 40u + 6 + 9);
    EXPECT_EQ(level0.bin.substr(40 + 6 + 9), bytes({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(level0.report.failed, 1);
    EXPECT_EQ(level0.report.firstFailed, 'H');
    EXPECT_EQ(level0.err, "") << "the driver prints the warnings";

    WriterRun level1 = runWriter(WriterKind::BinLevel1, GS_SOME_BROKEN_FONT, "AH", 16, 4);
    ASSERT_TRUE(level1.wrote());
    EXPECT_EQ(level1.bin, repeat(kRowA, 3));
    // H's index is 9, the end of A's bitmap, and the .bin gets no bytes for it. Its code stays in
    // unicode_list too, so the list and glyph_dsc still match entry by entry.
    EXPECT_NE(level1.c.find("\t{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(H)*/\n"),
              std::string::npos);
    EXPECT_NE(level1.c.find("\t0x0048,\t/*(H)*/\n"), std::string::npos);
}

// The advance is the bearing plus the width, at least 0, as in the C-array form.
TEST(BinWriters, AdvanceTakesTheBearingAndNeverGoesNegative) {
    // B has bearing -2 and width 4, so it advances 2; J has -5 and 2, and the sum of -3 is raised
    // to 0.
    WriterRun level1 = runWriter(WriterKind::BinLevel1, kFont, "BJ", 16, 4);
    ASSERT_TRUE(level1.wrote()) << level1.report.failure;
    EXPECT_NE(level1.c.find(".adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/"), std::string::npos)
        << level1.c;
    EXPECT_NE(level1.c.find(".adv_w = 0, .box_h = 2, .box_w = 2, .ofs_x = -5, .ofs_y = 0},/*(J)*/"), std::string::npos);
    WriterRun level0 = runWriter(WriterKind::BinLevel0, kFont, "BJ", 16, 4);
    ASSERT_TRUE(level0.wrote());
    // J is 8 codes after B, so its slot is the ninth, at 8 + 4 * 8 = 40. In the records the
    // offsets are signed bytes: 0xFE is -2 and 0xFB is -5.
    uint32_t recordB = readLittleEndian(level0.bin, 8, 4), recordJ = readLittleEndian(level0.bin, 8 + 4 * 8, 4);
    EXPECT_EQ(level0.bin.substr(recordB, 5), bytes({2, 4, 4, 0xFE, 0}));
    EXPECT_EQ(level0.bin.substr(recordJ, 5), bytes({0, 2, 2, 0xFB, 0}));
}

TEST(BinWriters, ValuesBeyondTheirFieldsFailNamingTheLetter) {
    for (WriterKind kind : {WriterKind::BinLevel0, WriterKind::BinLevel1}) {
        // The failure must name both the code point of E and the value that did not fit, 303,
        // which is more than the 255 one byte can hold.
        WriterRun run = runWriter(kind, kFont, "AE", 255, 8);
        EXPECT_NE(run.report.failure.why.find("U+0045"), std::string::npos) << run.report.failure;
        EXPECT_NE(run.report.failure.why.find("303"), std::string::npos) << run.report.failure;
        EXPECT_EQ(run.c.find("lv_font_t myFont"), std::string::npos) << "no font object after a failure";
    }
}

TEST(BinWriters, FallbackLettersAndTheFontsOwnAdvance) {
    WriterFonts fonts;
    fonts.fallbacks = {GS_DEJAVU_SANS};
    fonts.advance = Advance::FontAdvance;
    for (WriterKind kind : {WriterKind::BinLevel0, WriterKind::BinLevel1}) {
        WriterRun run = runWriter(kind, kFont, "AZ", 16, 4, "myFont", fonts);
        ASSERT_TRUE(run.wrote()) << run.report.failure;
        EXPECT_EQ(run.report.lettersOfFont, (std::vector<int32_t>{1, 1}));
        EXPECT_NE(run.c.find("//fallback font: DejaVuSans.ttf\n"), std::string::npos);
    }
    // With A alone there is one slot, so the record starts at 12. Its advance is 7 in place of 1 +
    // 5 = 6, while the box and the offsets stay as they are without the option.
    WriterRun level0 = runWriter(WriterKind::BinLevel0, kFont, "A", 16, 4, "myFont", fonts);
    EXPECT_EQ(level0.bin.substr(12, 6), bytes({7, 6, 3, 1, 2, 0}));  // A advances 7, the font's own advance
}

}  // namespace

namespace {

std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// --read-function: the buffer is declared, every read goes through the
// firmware's function, and the stub records the size and CRC-32 of the very
// .bin written beside it (both levels, raw and compressed, the space alone
// whose level-1 .bin is empty); the rest of the stub is the one without it.
TEST(BinWriters, AReadFunctionStubKnowsItsBin) {
    struct Case {
        WriterKind kind;
        bool compress;
        std::string text;
        // The exact declaration, or empty for the compressed cases, whose size depends on the
        // packing; their buffer is still compared with the plain stub's below.
        std::string buffer;
    } cases[] = {
        {WriterKind::BinLevel0, false, "CA", "static uint8_t __g_font_buf[12];\n"},
        {WriterKind::BinLevel0, true, "ABCDEFG", ""},
        {WriterKind::BinLevel1, false, "CA", "static uint8_t __g_font_buf[12];\n"},
        {WriterKind::BinLevel1, true, "ABCDEFG", ""},
        {WriterKind::BinLevel1, false, " ", "static uint8_t __g_font_buf[1];\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.kind == WriterKind::BinLevel0 ? " level 0" : " level 1") +
                     (c.compress ? " compressed" : ""));
        WriterFonts withRead;
        withRead.compress = c.compress;
        withRead.readFunction = "board_read";
        WriterRun run = runWriter(c.kind, kFont, c.text, 16, 4, "ui", withRead);
        WriterFonts without;
        without.compress = c.compress;
        WriterRun plain = runWriter(c.kind, kFont, c.text, 16, 4, "ui", without);
        ASSERT_TRUE(run.wrote() && plain.wrote()) << run.report.failure;
        EXPECT_EQ(run.bin, plain.bin);
        // Computed from the bytes just written, so it follows a change of packing. For the space
        // at level 1 the .bin is empty: the size is 0 and the CRC, started at 0 with no bytes to
        // add, stays 0.
        uint32_t crc = crc32Update(0, reinterpret_cast<const uint8_t*>(run.bin.data()), run.bin.size());
        std::string size = std::to_string(run.bin.size());
        EXPECT_NE(run.c.find("#define __USER_FONT_WRITTEN_BIN_SIZE " + size + "u\n"
                             "#define __USER_FONT_WRITTEN_BIN_CRC 0x" + hex8(crc) + "u\n"),
                  std::string::npos)
            << run.c;
        EXPECT_NE(run.c.find("extern void board_read(uint32_t offset, uint32_t size, uint8_t * buf);\n"),
                  std::string::npos);
        EXPECT_NE(run.c.find("    board_read((uint32_t)offset, (uint32_t)size, __g_font_buf);\n"
                             "    return __g_font_buf;\n"),
                  std::string::npos);
        EXPECT_NE(run.c.find("\nbool ui_bin_matches(void) {\n"), std::string::npos);
        EXPECT_EQ(run.c.find("//static uint8_t __g_font_buf"), std::string::npos);
        if (!c.buffer.empty()) {
            EXPECT_NE(run.c.find(c.buffer), std::string::npos);
        }
        // the same read buffer as the stub to finish by hand, and everything after the data part unchanged
        size_t declared = plain.c.find("//static uint8_t __g_font_buf[");
        ASSERT_NE(declared, std::string::npos);
        // Starts after the two slashes and runs through the line break, hence - 1 and not - 2: the
        // length is (newline + 1) - (declared + 2).
        std::string plainBuffer = plain.c.substr(declared + 2, plain.c.find('\n', declared) - declared - 1);
        EXPECT_NE(run.c.find(plainBuffer), std::string::npos) << plainBuffer;
        const std::string lookups = "#if LVGL_VERSION_MAJOR >= 9";
        ASSERT_NE(run.c.find(lookups), std::string::npos);
        // Together with the next check this leaves the stretch between the buffer's declaration
        // and the version test as the only place where the two stubs may differ.
        EXPECT_EQ(run.c.substr(run.c.find(lookups)), plain.c.substr(plain.c.find(lookups)));
        EXPECT_EQ(run.c.substr(0, declared), plain.c.substr(0, declared));
    }
}

}  // namespace

namespace {

// A letter above U+FFFF widens what holds codes, in every form: 32-bit
// unicode_list, search and cmap bound of the C array; level 0's header of
// 32-bit min and max in the .bin (12 bytes) and the stub, and its cache
// entries. A run without one keeps every 16-bit text (the golden files pin them).
TEST(WideCodes, ALetterAboveTheBmpWidensEveryForm) {
    const std::string astral = "A\xF0\xA0\xAE\x9F";  // A 𠮟 (U+20B9F)
    const struct {
        WriterKind kind;
        std::vector<std::string> holds;
    } cases[] = {
        {WriterKind::Array,
         {"static const uint32_t unicode_list[] = {\n\t0x0041,\t/*(A)*/\n\t0x20b9f,\t/*(\xF0\xA0\xAE\x9F)*/\n",
          "static int binsearch(const uint32_t *sortedSeq, int seqLength, uint32_t keyData)",
          "    .unicode_list = NULL,\n", "binsearch(unicode_list, fdsc->cmaps[0].list_length, unicode_letter)",
          "unicode_letter>unicode_list[fdsc->cmaps[0].list_length - 1]",
          "__user_font_find(const uint32_t * list,"}},
        {WriterKind::BinLevel0,
         {"    uint32_t min;\n    uint32_t max;\n", "    .min = 0x0041,\n    .max = 0x20b9f,\n", "    uint32_t letter;\n",
          "entry->letter = unicode_letter;"}},
        {WriterKind::BinLevel1,
         {"    uint32_t min;\n    uint32_t max;\n", "static const uint32_t unicode_list[] = {",
          "static int binsearch(const uint32_t *sortedSeq, int seqLength, uint32_t keyData)"}},
    };
    for (const auto& c : cases) {
        WriterRun wide = runWriter(c.kind, kFont, astral, 16, 4);
        ASSERT_TRUE(wide.wrote()) << wide.report.failure;
        for (const std::string& text : c.holds) EXPECT_NE(wide.c.find(text), std::string::npos) << text;
        EXPECT_EQ(wide.c.find("uint16_t unicode_list"), std::string::npos);
        EXPECT_EQ(wide.c.find("const uint16_t *sortedSeq"), std::string::npos);
        EXPECT_EQ(wide.c.find("uint16_t min;"), std::string::npos);
        WriterRun narrow = runWriter(c.kind, kFont, "AC", 16, 4);
        ASSERT_TRUE(narrow.wrote());
        EXPECT_EQ(narrow.c.find("uint32_t min;"), std::string::npos);
        EXPECT_EQ(narrow.c.find("uint32_t unicode_list"), std::string::npos);
    }
    WriterRun level0 = runWriter(WriterKind::BinLevel0, kFont, astral, 16, 4);
    EXPECT_EQ(readLittleEndian(level0.bin, 0, 4), 0x41u);
    EXPECT_EQ(readLittleEndian(level0.bin, 4, 4), 0x20B9Fu);
    EXPECT_EQ(readLittleEndian(level0.bin, 8, 1), 4u) << "bpp after the two 32-bit codes";
    // From 0x41 to 0x20B9F there are 133983 codes and as many 4-byte slots, so A's record starts
    // at 12 + 535932 = 535944.
    EXPECT_EQ(readLittleEndian(level0.bin, 12, 4), 12u + 4u * (0x20B9Fu - 0x41u + 1u)) << "A's record after the table";
}

}  // namespace
