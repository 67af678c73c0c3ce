// What a form writes while the walk goes on (-b its .bin, -c its bitmap
// array): the same bytes, and for -b the same CRC, as the files written
// whole after it; the disk told of the file as its bytes go out; a .bin
// that cannot be written out of order (a pipe) written whole instead; the
// C texts workers make beside the glyphs the same as those made as written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "writers/array_font_writer.h"
#include "writers/descriptor_cache.h"
#include "writers/font_form.h"
#include "writers/font_writer.h"
#include "writers/glyph_text.h"

using namespace glyphsmith;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contentOf(std::FILE* file) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(std::ftell(file)), '\0');
    std::fseek(file, 0, SEEK_SET);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    return bytes;
}

// 900 letters of 8 bpp glyphs from 1 x 1 to 80 x 80 pixels, each of its own
// pattern, failed and empty ones among them: about 1.6 MB of bitmaps.
constexpr uint32_t kFirst = 0x4E00;
constexpr size_t kLetters = 900;

GlyphStream madeGlyphs() {
    return [](uint32_t code, Glyph& glyph, StoredBitmap&) {
        const int32_t n = static_cast<int32_t>(code - kFirst);
        const int32_t side = n % 7 == 3 ? 0 : 1 + (n * 37) % 80;
        glyph = Glyph{};
        glyph.image.code = code;
        glyph.image.label[0] = 'x';
        glyph.image.bpp = 8;
        glyph.image.boxWidth = glyph.image.width = glyph.image.rowBytes = side;
        glyph.image.rows = side;
        glyph.image.ofsY = -(n % 5);
        glyph.advance = side + 1;
        glyph.rendered = n % 101 != 100;
        glyph.mapped = true;
        if (glyph.rendered)
            for (int32_t i = 0; i < side * side; ++i)
                glyph.bytes.push_back(static_cast<uint8_t>(i % side < side / 3 ? 0 : (i * 7 + n) & 0xFF));
        if (!glyph.rendered) glyph.image.boxWidth = glyph.image.width = glyph.image.rowBytes = glyph.image.rows = 0;
        return Failure();
    };
}

std::vector<uint32_t> madeLetters() {
    std::vector<uint32_t> letters;
    for (uint32_t i = 0; i < kLetters; ++i) letters.push_back(kFirst + i * 2);  // gaps in the offset table too
    return letters;
}

FontFacts factsFor(bool compress, const std::string& readFunction) {
    FontFacts facts;
    facts.objectName = "walked";
    facts.fontNames = {"made"};
    facts.size = 80;
    facts.bpp = 8;
    facts.cacheEntries = kDefaultCacheEntries;
    facts.compress = compress;
    facts.readFunction = readFunction;
    return facts;
}

struct Written {
    std::string c, bin, header;
    int toldOfBin = 0, toldOfC = 0;
    Failure failure;
};

// The form's outputs with the C file, the .bin and the header in temporary files.
Written writeWith(const FontForm& form, const FontFacts& facts, const GlyphStream& glyphs = madeGlyphs()) {
    File c(std::tmpfile()), bin(std::tmpfile()), header(std::tmpfile());
    Written written;
    FontFiles files(c.get(), bin.get(), header.get());
    files.written = [&written, &bin, &c](std::FILE* file) {
        if (file == bin.get()) ++written.toldOfBin;
        if (file == c.get()) ++written.toldOfC;
    };
    written.failure = writeFont(form, files, facts, madeLetters(), glyphs, WalkProgress{}).failure;
    written.c = contentOf(c.get());
    written.bin = contentOf(bin.get());
    written.header = contentOf(header.get());
    return written;
}

struct Case {
    const char* name;
    OutputForm form;
    BinLevel level;
    bool compress;
    const char* readFunction;
};

class DuringWalk : public testing::TestWithParam<Case> {};

TEST_P(DuringWalk, IsWhatIsWrittenWholeAfterIt) {
    const Case& c = GetParam();
    const FontForm& form = fontFormFor(c.form, c.level);
    ASSERT_NE(form.appendDuringWalk, nullptr);
    FontForm whole = form;
    whole.appendDuringWalk = nullptr;
    const FontFacts facts = factsFor(c.compress, c.readFunction);
    Written during = writeWith(form, facts), after = writeWith(whole, facts);
    ASSERT_EQ(during.failure, "");
    ASSERT_EQ(after.failure, "");
    EXPECT_TRUE(during.bin == after.bin);
    EXPECT_TRUE(during.c == after.c);
    EXPECT_EQ(during.header, after.header);  // for -b the size and CRC of the .bin
    // told of the file written during the walk, at most once every kWrittenToldEvery bytes; never when all is written at the end
    const bool toBin = c.form == OutputForm::External;
    const std::string& streamed = toBin ? during.bin : during.c;
    ASSERT_GT(streamed.size(), size_t{1} << 20);
    EXPECT_GE(toBin ? during.toldOfBin : during.toldOfC, 1);
    EXPECT_LE(toBin ? during.toldOfBin : during.toldOfC, static_cast<int>(streamed.size() / kWrittenToldEvery));
    EXPECT_EQ(toBin ? during.toldOfC : during.toldOfBin, 0);
    EXPECT_EQ(after.toldOfBin + after.toldOfC, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DuringWalk,
    testing::Values(Case{"Level0", OutputForm::External, BinLevel::Level0, false, ""},
                    Case{"Level0Compressed", OutputForm::External, BinLevel::Level0, true, ""},
                    Case{"Level0ReadFunction", OutputForm::External, BinLevel::Level0, false, "my_read"},
                    Case{"Level1", OutputForm::External, BinLevel::Level1, false, ""},
                    Case{"Level1CompressedReadFunction", OutputForm::External, BinLevel::Level1, true, "my_read"},
                    Case{"CArray", OutputForm::Array, BinLevel::Level0, false, ""},
                    Case{"CArrayCompressed", OutputForm::Array, BinLevel::Level0, true, ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Level 0 leaves room for the offset table and writes it last; a pipe cannot
// go back, so its .bin is written in order once the walk is over.
TEST(BinDuringWalkIntoAPipe, IsWrittenWholeInOrder) {
    const FontFacts facts = factsFor(false, "");
    FontForm whole = fontFormFor(OutputForm::External, BinLevel::Level0);
    whole.appendDuringWalk = nullptr;
    const Written expected = writeWith(whole, facts);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string piped;
    std::thread reader([&piped, fd = ends[0]] {
        char buffer[65536];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) piped.append(buffer, static_cast<size_t>(got));
        close(fd);
    });
    File c(std::tmpfile()), bin(fdopen(ends[1], "wb"));
    FontFiles files(c.get(), bin.get());
    int told = 0;
    files.written = [&told](std::FILE*) { ++told; };
    const Failure failure =
        writeFont(fontFormFor(OutputForm::External, BinLevel::Level0), files, facts, madeLetters(), madeGlyphs(),
                  WalkProgress{})
            .failure;
    bin.reset();
    reader.join();
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(piped == expected.bin);
    EXPECT_EQ(told, 0);  // nothing was written during the walk
}

// The made glyphs, two in three of them with their storage's work done and
// their C text made as a worker does it; the rest left to the writer.
GlyphStream textedGlyphs(const BitmapLayout& layout) {
    return [made = madeGlyphs(), storage = storagePrepareFor(layout), layout](uint32_t code, Glyph& glyph,
                                                                             StoredBitmap& stored) {
        Failure why = made(code, glyph, stored);
        if ((code - kFirst) % 3 != 0) {
            if (storage) storage(glyph, stored);
            makeGlyphText(layout, glyph, stored);
        }
        return why;
    };
}

struct TextCase {
    const char* name;
    bool compress, trim;
    int32_t rowStride, bitmapAlign;
};

class TextsMadeBeside : public testing::TestWithParam<TextCase> {};

TEST_P(TextsMadeBeside, AreTheTextsTheWriterMakes) {
    const TextCase& c = GetParam();
    FontFacts facts = factsFor(c.compress, "");
    facts.trim = c.trim;
    facts.rowStride = c.rowStride;
    facts.bitmapAlign = c.bitmapAlign;
    const FontForm& form = arrayForm();
    ASSERT_TRUE(form.textsAhead);
    Written texted = writeWith(form, facts, textedGlyphs(form.layout(facts))), made = writeWith(form, facts);
    ASSERT_EQ(texted.failure, "");
    ASSERT_EQ(made.failure, "");
    ASSERT_GT(made.c.size(), size_t{1} << 20);
    EXPECT_TRUE(texted.c == made.c);
}

INSTANTIATE_TEST_SUITE_P(Storages, TextsMadeBeside,
                         testing::Values(TextCase{"Plain", false, false, 1, 1}, TextCase{"Compressed", true, false, 1, 1},
                                         TextCase{"Trimmed", false, true, 1, 1},
                                         TextCase{"PaddedRowsAligned", false, false, 4, 4}),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
