// The font is read into memory once: what happens to the file afterwards
// does not reach the renderer, and a font that does not open says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font_renderer.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kDejaVu = GS_DEJAVU_SANS;

// Both outputs of one render, so that the results of two renderers can be held side by side.
struct Rendered {
    GlyphImage image;
    std::vector<uint8_t> bitmap;
};

// A refused letter is recorded without ending the test, and the caller's comparisons still run on
// what came back.
Rendered render(FontRenderer& renderer, uint16_t code) {
    Rendered r;
    EXPECT_TRUE(renderer.renderGlyph(code, r.image, r.bitmap)) << "U+" << std::hex << code;
    return r;
}

TEST(FontInMemory, TheFileCutShortAfterOpeningChangesNothing) {
    TempDir dir;
    writeFileBytes(dir.file("font.ttf"), readFileBytes(kDejaVu));
    // Opened from the original path, not from the copy, so emptying the copy cannot change the
    // expected letters.
    FontRenderer fromFile(kDejaVu, 24, 4);
    FontRenderer copy(dir.file("font.ttf"), 24, 4);
    ASSERT_TRUE(copy.ready()) << copy.failure();
    // The order matters: the file is emptied after ready() and before the first render. A renderer
    // that fetched glyph data from the file on demand would lose it here.
    writeFileBytes(dir.file("font.ttf"), "");
    for (uint16_t code : std::vector<uint16_t>{'A', 'g', 0xE9}) {
        Rendered want = render(fromFile, code), got = render(copy, code);
        EXPECT_EQ(got.bitmap, want.bitmap);
        EXPECT_EQ(got.image.rows, want.image.rows);
        EXPECT_EQ(got.image.width, want.image.width);
    }
}

TEST(FontInMemory, BytesHandedOverRenderAsTheFileDoes) {
    std::string bytes = readFileBytes(kDejaVu);
    FontRenderer fromFile(kDejaVu, 24, 4);
    // Bytes carry no path, so the name is passed along. It matches what the other renderer derives
    // from its path.
    FontRenderer fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), "DejaVuSans.ttf", 24, 4);
    ASSERT_TRUE(fromBytes.ready()) << fromBytes.failure();
    EXPECT_EQ(fromBytes.fontName(), fromFile.fontName());
    EXPECT_EQ(fromBytes.size(), 24u);
    EXPECT_EQ(fromBytes.bpp(), 4);
    Rendered want = render(fromFile, 'Q'), got = render(fromBytes, 'Q');
    EXPECT_EQ(got.bitmap, want.bitmap);
}

TEST(FontInMemory, AFontThatDoesNotOpenSaysWhyInOneLine) {
    TempDir dir;
    writeFileBytes(dir.file("empty.ttf"), "");
    // Not empty, so it gets past the check for an empty file and is refused by FreeType itself.
    writeFileBytes(dir.file("text.ttf"), std::string(4096, 'x'));
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir.file("missing.ttf"), "cannot read the font file " + dir.file("missing.ttf") + ": No such file or directory"},
        {dir.path, "the font file " + dir.path + " is a directory"},
        {dir.file("empty.ttf"), "the font file " + dir.file("empty.ttf") + " is empty"},
        {dir.file("text.ttf"), "FreeType cannot open the font file " + dir.file("text.ttf") + ": unknown file format"},
    };
    // Each case stops before a font exists, so opened() is false as well as ready(). A font
    // refused only for its size would still count as opened.
    for (const Case& c : cases) {
        FontRenderer renderer(c.path, 24, 4);
        EXPECT_FALSE(renderer.opened()) << c.path;
        EXPECT_FALSE(renderer.ready()) << c.path;
        EXPECT_EQ(renderer.failure(), c.reason);
    }
}

TEST(FontInMemory, BytesThatAreNoFontSayWhyUnderTheirName) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {{}, "the font file given.ttf is empty"},
        {std::vector<uint8_t>(4096, 'x'), "FreeType cannot open the font file given.ttf: unknown file format"},
    };
    // With no file to read, two refusals are left to test: no bytes at all, and bytes in no known
    // format. The given name stands where the path would in the message, and fontName() keeps it
    // after the failure.
    for (const Case& c : cases) {
        FontRenderer renderer(c.bytes, "given.ttf", 24, 4);
        EXPECT_FALSE(renderer.opened());
        EXPECT_EQ(renderer.failure(), c.reason);
        EXPECT_EQ(renderer.fontName(), "given.ttf");
    }
}

}  // namespace
