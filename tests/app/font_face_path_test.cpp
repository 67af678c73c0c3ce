#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "app/font_face_path.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

struct SplitCase {
    std::string given;
    std::string file;
    std::optional<uint64_t> face;
};

// FONT#N is face N only when N is a decimal number after the last '#'; none
// of these names exists.
TEST(FontFacePath, TheFaceIsTheNumberAfterTheLastMark) {
    const SplitCase cases[] = {
        {"/fonts/NotoSansCJK-Regular.ttc#2", "/fonts/NotoSansCJK-Regular.ttc", 2},
        {"a.ttc#0", "a.ttc", 0},
        {"a#b.ttc#12", "a#b.ttc", 12},
        {"C:\\fonts\\msyh.ttc#1", "C:\\fonts\\msyh.ttc", 1},
        {"a.ttc#007", "a.ttc", 7},
        {"a.ttc#99999999999999999999", "a.ttc", 999999999999},  // beyond any face count, without wrapping
        {"a.ttc", "a.ttc", std::nullopt},
        {"a.ttc#", "a.ttc#", std::nullopt},
        {"a.ttc#x", "a.ttc#x", std::nullopt},
        {"a.ttc#-1", "a.ttc#-1", std::nullopt},
        {"a.ttc#+1", "a.ttc#+1", std::nullopt},
        {"a.ttc# 1", "a.ttc# 1", std::nullopt},
        {"a.ttc#1 ", "a.ttc#1 ", std::nullopt},
        {"a.ttc#0x2", "a.ttc#0x2", std::nullopt},
        {"fonts#1/a.ttf", "fonts#1/a.ttf", std::nullopt},
        {"#2", "#2", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const SplitCase& c : cases) {
        FontFacePath split = splitFacePath(c.given);
        EXPECT_EQ(split.file, c.file) << c.given;
        EXPECT_EQ(split.face, c.face) << c.given;
    }
}

// A file whose own name ends in #N is that file, even beside a file of the shorter name.
TEST(FontFacePath, AnExistingNameIsTakenAsItIs) {
    TempDir dir;
    writeFileBytes(dir.file("font.ttc#1"), "x");
    writeFileBytes(dir.file("font.ttc"), "x");
    FontFacePath split = splitFacePath(dir.file("font.ttc#1"));
    EXPECT_EQ(split.file, dir.file("font.ttc#1"));
    EXPECT_EQ(split.face, std::nullopt);
    split = splitFacePath(dir.file("font.ttc#2"));
    EXPECT_EQ(split.file, dir.file("font.ttc"));
    EXPECT_EQ(split.face, 2u);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling#3").c_str()), 0);
    EXPECT_EQ(splitFacePath(dir.file("dangling#3")).face, 3u) << "a link to nothing is no font to take";
}

}  // namespace
