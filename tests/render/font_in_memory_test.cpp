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

struct Rendered {
    GlyphImage image;
    std::vector<uint8_t> bitmap;
};

Rendered render(FontRenderer& renderer, uint16_t code) {
    Rendered r;
    renderer.size = 24;
    renderer.bpp = 4;
    EXPECT_TRUE(renderer.renderGlyph(code, r.image, r.bitmap)) << "U+" << std::hex << code;
    return r;
}

TEST(FontInMemory, TheFileCutShortAfterOpeningChangesNothing) {
    TempDir dir;
    writeFileBytes(dir.file("font.ttf"), readFileBytes(kDejaVu));
    FontRenderer fromFile(kDejaVu);
    FontRenderer copy(dir.file("font.ttf"));
    ASSERT_EQ(copy.state, RendererState::Opened);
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
    FontRenderer fromFile(kDejaVu);
    FontRenderer fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), "DejaVuSans.ttf");
    ASSERT_EQ(fromBytes.state, RendererState::Opened);
    EXPECT_EQ(fromBytes.fontName, fromFile.fontName);
    Rendered want = render(fromFile, 'Q'), got = render(fromBytes, 'Q');
    EXPECT_EQ(got.bitmap, want.bitmap);
}

TEST(FontInMemory, AFontThatDoesNotOpenSaysWhyInOneLine) {
    TempDir dir;
    writeFileBytes(dir.file("empty.ttf"), "");
    writeFileBytes(dir.file("text.ttf"), std::string(4096, 'x'));
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir.file("missing.ttf"), "cannot read the font file " + dir.file("missing.ttf") + ": No such file or directory"},
        {dir.path, "the font file " + dir.path + " is a directory"},
        {dir.file("empty.ttf"), "the font file " + dir.file("empty.ttf") + " is empty"},
        {dir.file("text.ttf"), "FreeType cannot open the font file " + dir.file("text.ttf") + ": unknown file format"},
    };
    for (const Case& c : cases) {
        FontRenderer renderer(c.path);
        EXPECT_EQ(renderer.state, RendererState::OpenFailed) << c.path;
        EXPECT_EQ(renderer.openFailure, c.reason);
    }
}

}  // namespace
