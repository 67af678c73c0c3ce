// The font file is mapped once: a cut after opening is told, not fatal, and
// a font that does not open says why.
#include <gtest/gtest.h>

#include <memory>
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

// Uses EXPECT_TRUE, since the fatal ASSERT macros do not compile in a function that returns a
// value. After a refused letter the test is marked failed but goes on with whatever `r` holds.
Rendered render(FontRenderer& renderer, uint32_t code) {
    Rendered r;
    EXPECT_TRUE(renderer.renderGlyph(code, r.image, r.bitmap)) << "U+" << std::hex << code;
    return r;
}

// The file is mapped: cut short after opening, its missing pages read as
// zeros (no bus error ends the process) and the renderer tells the cut.
TEST(FontInMemory, TheFileCutShortAfterOpeningIsToldNotFatal) {
    TempDir dir;
    writeFileBytes(dir.file("font.ttf"), readFileBytes(kDejaVu));
    // Opened on the installed file, which this test does not write to, as the control: its flag
    // must stay false when the copy is cut.
    FontRenderer whole(kDejaVu, 24, 4);
    FontRenderer cut(dir.file("font.ttf"), 24, 4);
    ASSERT_TRUE(cut.ready()) << cut.failure();
    std::unique_ptr<FontRenderer> twin = cut.twin();
    ASSERT_TRUE(twin->ready()) << twin->failure();
    EXPECT_FALSE(cut.fontCutShort());
    // The cut has to shorten the very file the renderers have mapped; a new file put in its place
    // would leave the old one whole. Both renderers must be open by now, since an empty file is
    // refused at opening.
    writeFileBytes(dir.file("font.ttf"), "");
    for (uint32_t code : std::vector<uint32_t>{'A', 'g', 0xE9}) {
        GlyphImage image;
        std::vector<uint8_t> bitmap;
        cut.renderGlyph(code, image, bitmap);  // drawn from zeros or refused; either way the process goes on
        twin->renderGlyph(code, image, bitmap);
    }
    EXPECT_TRUE(cut.fontCutShort());
    // A twin tells the cut too, while the renderer of the uncut file does not: the flag follows
    // the font file, not the process.
    EXPECT_TRUE(twin->fontCutShort());
    EXPECT_FALSE(whole.fontCutShort());
}

// The name passed with the bytes serves as the font's name, so the names agree only while
// GS_DEJAVU_SANS points to a file called DejaVuSans.ttf.
TEST(FontInMemory, BytesHandedOverRenderAsTheFileDoes) {
    std::string bytes = readFileBytes(kDejaVu);
    FontRenderer fromFile(kDejaVu, 24, 4);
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
    // Not empty, so it gets past the check for an empty file and the refusal comes from FreeType,
    // whose wording for the error is in the brackets.
    writeFileBytes(dir.file("text.ttf"), std::string(4096, 'x'));
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir.file("missing.ttf"), "cannot read the font file " + dir.file("missing.ttf") + ": No such file or directory"},
        {dir.path, "the font file " + dir.path + " is a directory"},
        {dir.file("empty.ttf"), "the font file " + dir.file("empty.ttf") + " is empty"},
        {dir.file("text.ttf"), dir.file("text.ttf") + " is not a font file FreeType can open (unknown file format): give a "
                               "TrueType, OpenType, WOFF, BDF or PCF font"},
    };
    for (const Case& c : cases) {
        FontRenderer renderer(c.path, 24, 4);
        // Only the path with nothing behind it fails at FindFile. The directory, the empty file
        // and the plain text are all found, and fail at OpenFile.
        EXPECT_EQ(renderer.failedStep(), c.path == dir.file("missing.ttf") ? FontStep::FindFile : FontStep::OpenFile)
            << c.path;
        EXPECT_FALSE(renderer.ready()) << c.path;
        EXPECT_EQ(renderer.failure(), c.reason);
    }
}

// With bytes there is no path to look up, so even an empty vector fails at OpenFile. The given
// name appears in the message and can still be read from the failed renderer.
TEST(FontInMemory, BytesThatAreNoFontSayWhyUnderTheirName) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {{}, "the font file given.ttf is empty"},
        {std::vector<uint8_t>(4096, 'x'),
         "given.ttf is not a font file FreeType can open (unknown file format): give a TrueType, OpenType, WOFF, BDF or "
         "PCF font"},
    };
    for (const Case& c : cases) {
        FontRenderer renderer(c.bytes, "given.ttf", 24, 4);
        EXPECT_EQ(renderer.failedStep(), FontStep::OpenFile);
        EXPECT_EQ(renderer.failure(), c.reason);
        EXPECT_EQ(renderer.fontName(), "given.ttf");
    }
}

}  // namespace
