// The README's recipes as written: each block marked "<!-- recipe NAME: sh -->"
// runs in a fresh folder (with build/glyphsmith this build's tool), each
// "<!-- recipe NAME: c FILE -->" block becomes FILE, and they are built with
// the fonts the commands wrote against real LVGL 9, configured with the
// README's own lv_conf.h lines. On a memory display every label the recipe
// makes must find each of its letters in its font and draw ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "grey_picture.h"
#include "real_lvgl_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kSource = GS_SOURCE_DIR;
const std::string kLvglVersion = GS_RECIPE_LVGL_VERSION;

struct Block {
    std::string kind;  // sh, c or lv_conf.h
    std::string file;  // the name of a c block's file
    std::string text;
};

// Every marked block of README.md, by recipe, in the README's order.
std::map<std::string, std::vector<Block>> readmeRecipes() {
    std::istringstream readme(readFileBytes(kSource + "/README.md"));
    std::map<std::string, std::vector<Block>> recipes;
    const std::regex marker(R"(<!-- recipe ([a-z0-9-]+): (sh|c|lv_conf\.h) ?([A-Za-z0-9_.]*) -->)");
    std::string line;
    while (std::getline(readme, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, marker)) continue;
        std::string name = m[1];  // m looks into line, which the next getline replaces
        Block block{m[2], m[3], ""};
        std::getline(readme, line);  // the opening fence
        while (std::getline(readme, line) && line.rfind("```", 0) != 0) block.text += line + "\n";
        recipes[name].push_back(block);
    }
    return recipes;
}

TEST(ReadmeRecipes, TheReadmeMarksThreeRecipes) {
    std::map<std::string, std::vector<Block>> recipes = readmeRecipes();
    ASSERT_EQ(recipes.size(), 3u);
    for (const char* name : {"chinese-ui", "external-flash", "binfont"}) {
        ASSERT_TRUE(recipes.count(name)) << name;
        int shell = 0, c = 0;
        for (const Block& block : recipes[name]) {
            shell += block.kind == "sh";
            c += block.kind == "c";
        }
        EXPECT_GE(shell, 1) << name;
        EXPECT_GE(c, 1) << name;
    }
}

class ReadmeRecipe : public testing::TestWithParam<const char*> {};

TEST_P(ReadmeRecipe, DrawsEveryLetterOfItsLabels) {
    if (kLvglVersion.empty() || !isLvglBuilt(kLvglVersion))
        GTEST_SKIP() << "no real LVGL 9 (set LVGL_SOURCES), or README.md has no lv_conf.h block";
    std::vector<Block> blocks = readmeRecipes()[GetParam()];
    ASSERT_FALSE(blocks.empty());
    TempDir dir;
    ASSERT_EQ(runCommand("mkdir " + shellQuote(dir.file("build")) + " && ln -s " + shellQuote(kTool) + " " +
                         shellQuote(dir.file("build/glyphsmith")))
                  .exitStatus,
              0);

    std::string script, cflags;
    std::vector<std::string> recipeSources;
    for (const Block& block : blocks) {
        if (block.kind == "sh") script += block.text;
        if (block.kind != "c") continue;
        writeFileBytes(dir.file(block.file), block.text);
        recipeSources.push_back(dir.file(block.file));
        // The board's flash stands in for the one the recipe writes to.
        std::smatch address;
        if (std::regex_search(block.text, address, std::regex(R"(#define FONT_BIN_ADDRESS (0x[0-9A-Fa-f]+)u)")))
            cflags += " -DGS_FLASH_BASE=" + address[1].str() + "u";
    }
    writeFileBytes(dir.file("recipe.sh"), script);
    CommandResult converted = runCommand("cd " + shellQuote(dir.path) + " && bash -e recipe.sh");
    ASSERT_EQ(converted.exitStatus, 0) << script << converted.out << converted.err;

    // The fonts the commands wrote: every .c and .bin beside the recipe's own files.
    std::vector<std::string> sources = recipeSources;
    std::istringstream written(runCommand("cd " + shellQuote(dir.path) + " && ls *.c *.bin 2>/dev/null").out);
    for (std::string name; std::getline(written, name);) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
            cflags += " -DGS_FLASH_IMAGE=\"" + name + "\"";  // the script splits CFLAGS into words, quotes kept
            continue;
        }
        bool recipeFile = false;
        for (const Block& block : blocks) recipeFile = recipeFile || block.file == name;
        if (!recipeFile) sources.push_back(dir.file(name));
    }
    sources.push_back(kSource + "/tests/real_lvgl/readme_recipe_main.c");
    sources.push_back(kSource + "/tests/real_lvgl/memory_display.c");

    std::string program = dir.file("recipe");
    CommandResult built = runCommand(
        "GS_REAL_LVGL_DIR=" + shellQuote(GS_REAL_LVGL_DIR) + " GS_LVGL_VARIANT=recipe- GS_HARNESS_CFLAGS=" +
        shellQuote(GS_HARNESS_CFLAGS) + " CFLAGS=" + shellQuote(cflags) + " sh " +
        shellQuote(kSource + "/tests/real_lvgl/build_with_lvgl.sh") + " " + shellQuote(kLvglVersion) + " " +
        shellQuote(program) + [&] {
            std::string words;
            for (const std::string& source : sources) words += " " + shellQuote(source);
            return words;
        }());
    ASSERT_EQ(built.exitStatus, 0) << built.err;

    // LVGL stops in an endless loop when its heap runs out: the time limit ends that.
    CommandResult drawn = runCommand("cd " + shellQuote(dir.path) + " && timeout 120 ./recipe recipe.pgm");
    std::cout << "[" << GetParam() << "] " << drawn.out;
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.out << drawn.err;
    EXPECT_NE(drawn.out.find("label \""), std::string::npos) << drawn.out;
    EXPECT_EQ(drawn.out.find("stale"), std::string::npos) << "the .bin in the stand-in flash is not the stub's";
    // The figures the README quotes: "`FILE` (N bytes" of the files written,
    // "N KB used at most" of the heap.
    const std::string readme = readFileBytes(kSource + "/README.md");
    const std::regex sized(R"(`([A-Za-z0-9_./]+)` \(([0-9,]+) bytes)");
    for (std::sregex_iterator m(readme.begin(), readme.end(), sized), end; m != end; ++m) {
        std::string file = dir.file((*m)[1]);
        if (!fileExists(file)) continue;
        std::string quoted = (*m)[2];
        quoted.erase(std::remove(quoted.begin(), quoted.end(), ','), quoted.end());
        EXPECT_EQ(std::to_string(readFileBytes(file).size()), quoted) << (*m)[1] << ": the README quotes another size";
    }
    for (const Block& block : blocks) {
        std::smatch quoted, used;
        if (block.kind != "lv_conf.h" || !std::regex_search(block.text, quoted, std::regex(R"(([0-9]+) KB used at most)")))
            continue;
        ASSERT_TRUE(std::regex_search(drawn.out, used, std::regex(R"(heap: ([0-9]+) bytes used at most)"))) << drawn.out;
        EXPECT_EQ((std::stol(used[1]) + 500) / 1000, std::stol(quoted[1])) << "the heap the README quotes";
    }

    // The picture, kept for a look: build/real-lvgl-pictures/readme-NAME.png.
    std::string pictures = std::string(GS_REAL_LVGL_DIR) + "/../real-lvgl-pictures";
    runCommand("mkdir -p " + shellQuote(pictures));
    writePng(pictures + "/readme-" + GetParam() + ".png", readPgm(dir.file("recipe.pgm")), 2);
}

INSTANTIATE_TEST_SUITE_P(Recipes, ReadmeRecipe, testing::Values("chinese-ui", "external-flash", "binfont"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
