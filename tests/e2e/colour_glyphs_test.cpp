// Runs with a colour font, as a user types them: what each form does with a
// colour glyph, the note on their flash and the option's warning.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Drives the built glyphsmith binary through a shell, with DejaVu Sans as the main font and the
// emoji font as its fallback, so a letter reaches the colour font only when DejaVu Sans lacks it.
// Each test converts inside its own temporary folder, then checks the exit status, the console
// text and the files left there. Forms that cannot hold colour must fail and leave the earlier
// output alone, while the C array must store the glyphs and say how many bytes they take. Without
// the emoji font the tests are skipped.
const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kEmoji = GS_EMOJI_FONT;

// `args` goes to the shell as it stands, so a caller quotes its own letters, as in --symbols
// '...'. LC_ALL=C keeps the run independent of the user's locale.
CommandResult convert(const TempDir& dir, const std::string& args) {
    return runCommand("cd " + shellQuote(dir.path) + " && LC_ALL=C " + shellQuote(kTool) + " -t " + shellQuote(kDejaVu) +
                      " --fallback " + shellQuote(kEmoji) + " " + args);
}

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Counts occurrences of `start` anywhere in the text, not only at line starts, stepping past each
// match. `start` must not be empty, or the search would never move on.
int linesOf(const std::string& text, const std::string& start) {
    int count = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; at += start.size()) ++count;
    return count;
}

// ⭐ U+2B50 is a colour glyph; the digits come from DejaVu Sans.
TEST(ColourGlyphs, FormsWithoutColourRefuseAColourGlyphAndKeepTheOldOutputs) {
    if (!fileExists(kEmoji)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    struct Case {
        const char* form;
        const char* format;
        const char* extension;
    } cases[] = {
        {"-b --level 0", "external bin", ".bin"},
        {"-b --level 1", "external bin", ".bin"},
        {"--binfont", "LVGL binary font", ".fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TempDir dir;
        // The old file has the name this run would write, so the last check can tell a refused run
        // from one that overwrote or emptied its output.
        writeFileBytes(dir.file(std::string("old") + c.extension), "old");
        CommandResult r = convert(dir, "--symbols '12\xE2\xAD\x90' --size 16 " + std::string(c.form) + " -o old");
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_TRUE(holds(r.err, std::string("error: letter U+2B50 is a colour glyph, which the ") + c.format +
                                     " format cannot hold; write the font with -c, or leave the colour font out\n"))
            << r.err;
        EXPECT_EQ(linesOf(r.err, "glyphsmith: error:"), 1) << r.err;
        EXPECT_EQ(readFileBytes(dir.file(std::string("old") + c.extension)), "old");
    }
}

TEST(ColourGlyphs, TheCArrayNotesTheirFlashInEachFormat) {
    if (!fileExists(kEmoji)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    // At 24 pixels a glyph of the 136 x 128 strike is 30 x 29.
    struct Case {
        const char* option;
        // 30 x 29 is 870 pixels, so two glyphs have 1740: 6960 bytes at 4 a pixel, 5220 at 3. The
        // row without an option expects the ARGB8888 note, which pins the default.
        const char* note;
    } cases[] = {
        {"", "note: 2 colour glyphs stored as ARGB8888: 6960 bytes of pixels (4 a pixel)"},
        {"--color-format argb8888", "note: 2 colour glyphs stored as ARGB8888: 6960 bytes of pixels (4 a pixel)"},
        {"--color-format rgb565a8", "note: 2 colour glyphs stored as RGB565A8: 5220 bytes of pixels (3 a pixel)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir dir;
        CommandResult r = convert(dir, "--symbols 'A\xE2\xAD\x90\xE2\x9A\xA1' --size 24 " + std::string(c.option) + " -o f");
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_TRUE(holds(r.err, c.note)) << r.err;
        std::string source = readFileBytes(dir.file("f.c"));
        // U+2B50 is typed before U+26A1, yet the table must be in ascending order; A has an
        // outline in DejaVu Sans and must not be listed.
        EXPECT_TRUE(holds(source, "static const uint32_t __user_font_colour_letters[2] = {0x26a1, 0x2b50};"));
        EXPECT_TRUE(holds(source, ".get_glyph_bitmap = __user_font_get_colour_bitmap,"));
    }
}

TEST(ColourGlyphs, AFontWithoutColourLettersHasNoNoteAndNoColourLookups) {
    if (!fileExists(kEmoji)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    TempDir dir;
    CommandResult r = convert(dir, "--ascii --size 16 -o f");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_FALSE(holds(r.err, "colour")) << r.err;
    std::string source = readFileBytes(dir.file("f.c"));
    EXPECT_FALSE(holds(source, "__user_font_colour"));
    EXPECT_TRUE(holds(source, ".get_glyph_bitmap = __user_font_get_bitmap,"));
}

TEST(ColourGlyphs, TheColourFormatWithoutTheCArrayIsWarnedOf) {
    if (!fileExists(kEmoji)) GTEST_SKIP() << "Noto Color Emoji is not installed";
    TempDir dir;
    CommandResult r = convert(dir, "--ascii --size 16 -b --color-format rgb565a8 -o f");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "warning: --color-format has no effect without -c (only -c holds colour glyphs)\n")) << r.err;
    // A bad value is a command line error: status 2 and a message on standard output, whereas the
    // option without -c only warns on standard error and the run succeeds.
    CommandResult bad = convert(dir, "--ascii --color-format rgb888 -o f");
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_TRUE(holds(bad.out, "\"--color-format\" Colour glyph format no support, legal: argb8888, rgb565a8")) << bad.out;
}

}  // namespace
