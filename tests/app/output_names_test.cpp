/*
 * Checks three helpers around file names: how a name is shown in messages, how a companion name is
 * formed beside a target, and how an output that is the input file is refused. The file tests work
 * in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/output_targets.h"
#include "app/shown_text.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

TEST(ShownText, ControlBytesBecomeEscapes) {
    EXPECT_EQ(shownText("plain/name-1"), "plain/name-1");
    EXPECT_EQ(shownText("a\nb\tc\rd\x1b[0m"), "a\\nb\\tc\\rd\\e[0m");
    // The length is given because the text ends in a NUL that a plain C string would lose.
    EXPECT_EQ(shownText(std::string("\x01\x7f\0", 3)), "\\x01\\x7F\\x00");
    EXPECT_EQ(shownText("\xE5\xAD\x97"), "\xE5\xAD\x97") << "UTF-8 letters stay";
}

TEST(NameBeside, FitsTheFolderWhereverTheTargetFits) {
    TempDir dir;
    EXPECT_EQ(nameBeside(dir.file("font.c"), ".tmp-XXXXXX"), dir.file("font.c.tmp-XXXXXX"));
    EXPECT_EQ(nameBeside("font.c", ".lock"), "font.c.lock") << "no folder: the current one";
    // A suffix of 11 characters leaves 244 of the 255, so the name is cut and the suffix stays
    // whole.
    std::string longest(255, 'n');
    std::string shortened = nameBeside(dir.file(longest), ".tmp-XXXXXX");
    EXPECT_EQ(shortened, dir.file(std::string(244, 'n') + ".tmp-XXXXXX"));
}

TEST(OutputTargets, TheInputItselfIsRefused) {
    TempDir dir;
    writeFileBytes(dir.file("font.ttf"), "x");
    runCommand("ln " + shellQuote(dir.file("font.ttf")) + " " + shellQuote(dir.file("linked.c")));
    EXPECT_THROW(requireNotTheInput(dir.file("font.ttf"), dir.file("font.ttf"), "font file"), std::runtime_error);
    EXPECT_THROW(requireNotTheInput(dir.file("linked.c"), dir.file("font.ttf"), "font file"), std::runtime_error)
        << "a hard link is the same file";
    EXPECT_NO_THROW(requireNotTheInput(dir.file("absent.c"), dir.file("font.ttf"), "font file"));
    // The target exists here, but an empty input name means there is nothing to collide with.
    EXPECT_NO_THROW(requireNotTheInput(dir.file("linked.c"), "", "character text"));
}

}  // namespace
