// --strings reading: the fixture tree's exact letter set, the walk's order and
// what it leaves out, and the failures that name a path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/string_sources.h"
#include "charset/source_letters.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

const std::string kTree = std::string(GS_SOURCE_DIR) + "/tests/fixtures/strings";

// The letters from U+0020 up that `tally` holds, in code order, as UTF-8.
std::string letterSet(const LetterTally& tally) {
    std::string text;
    for (uint32_t code = 0x20; code < 0x10000; ++code)
        if (tally.seen.test(code)) appendUtf8(text, code);
    return text;
}

std::string thrownBy(const std::vector<std::string>& paths) {
    LetterTally tally;
    try {
        readStringSources(paths, {}, tally);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Every case of tests/fixtures/strings: comments, keys, names, #include and
// #pragma operands, the .po header and msgctxt, XML markup and notes.md (no
// source kind) give nothing; escapes, prefixes, raw strings, adjacent and
// character literals, #define literals, entities and continued .po strings do.
TEST(StringSources, TheFixtureTreeGivesExactlyItsLetters) {
    LetterTally tally;
    StringSourcesRead read = readStringSources({kTree}, {}, tally);
    EXPECT_EQ(letterSet(tally),
              " !\"%&')-0123456789<>ABEFIKLNOPSVX\\d"
              "万上下个中串主二件你保值停八关内出十千原号合回多好始字存定容宽度开引打接文暂本束标样欢止混温湿确符结续置行设迎运返退页题");
    EXPECT_TRUE(tally.seen.test(0x1F600)) << "the JSON's U+1F600, above U+FFFF";
    const std::vector<std::string> files = {kTree + "/config/menu.json", kTree + "/i18n/zh_CN.po",
                                            kTree + "/screens/main.xml", kTree + "/ui/extra.cpp",
                                            kTree + "/ui/screen_main.c", kTree + "/ui/ui_strings.h"};
    EXPECT_EQ(read.origins.files, files) << "sorted, notes.md left out";
    EXPECT_EQ(read.distinct, 88u) << "87 of the BMP and U+1F600";
    // The .po's "%d FILE", "%d FILES" and "%d 个文件": digits and minus, counted apart from the 87.
    EXPECT_EQ(read.numberConversions, 3);
    EXPECT_EQ(read.conversionLetters, 11u);
    EXPECT_EQ(read.textConversions, 0);
    // 确 first in the XML (its &#x786E;), though screen_main.c holds it too.
    const LetterOrigin* confirm = read.origins.of(0x786E);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(read.origins.files[confirm->file], kTree + "/screens/main.xml");
    EXPECT_EQ(confirm->line, 7u);
    const LetterOrigin* goOn = read.origins.of(0x63A5);  // 接, after the line splice of screen_main.c
    ASSERT_NE(goOn, nullptr);
    EXPECT_EQ(read.origins.files[goOn->file], kTree + "/ui/screen_main.c");
    EXPECT_EQ(goOn->line, 19u);
}

TEST(StringSources, FilesNamedDirectlyAndFolderRules) {
    TempDir dir;
    writeFileBytes(dir.file("words.txt"), "甲\n");      // named: plain text
    writeFileBytes(dir.file("notes.md"), "乙");          // named: plain text
    ASSERT_EQ(::mkdir(dir.file("ui").c_str(), 0755), 0);
    writeFileBytes(dir.file("ui/a.C"), "/* 丙 */ \"丁\"");  // a source kind whatever the case
    writeFileBytes(dir.file("ui/b.txt"), "戊");             // in a folder: left out
    TempDir elsewhere;
    writeFileBytes(elsewhere.file("linked.c"), "\"己\"");
    ASSERT_EQ(::mkdir(elsewhere.file("sub").c_str(), 0755), 0);
    writeFileBytes(elsewhere.file("sub/deep.c"), "\"庚\"");
    ASSERT_EQ(::symlink(elsewhere.file("linked.c").c_str(), dir.file("ui/link.c").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.file("sub").c_str(), dir.file("ui/sub").c_str()), 0);

    LetterTally tally;
    StringSourcesRead read = readStringSources({dir.file("words.txt"), dir.file("notes.md"), dir.file("ui")}, {}, tally);
    EXPECT_EQ(letterSet(tally), "丁乙甲");
    EXPECT_EQ(read.origins.files.size(), 3u);
    EXPECT_EQ(read.letters, 3);
    // A link named directly is followed: the user chose it.
    LetterTally linked;
    readStringSources({dir.file("ui/link.c"), dir.file("ui/sub")}, {}, linked);
    EXPECT_EQ(letterSet(linked), "己庚");
}

// A font glyphsmith wrote is never a source: not the run's own output (named
// or found in a folder, whatever it holds), not another run's .c of any form.
TEST(StringSources, FilesGlyphsmithWroteArePassedOver) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("ui").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("ui/fonts").c_str(), 0755), 0);
    writeFileBytes(dir.file("ui/main.c"), "lv_label_set_text_fmt(l, \"\xE7\x94\xB5\xE9\x87\x8F %d%%\", v);\n"
                                          "lv_label_set_text_fmt(n, \"%s\", name);\n");  // 电量 %d%%
    writeFileBytes(dir.file("ui/fonts/ui_16.c"), "\"\xE7\x94\xB2\"");  // this run's output: passed over though not generated
    for (const char* golden : {"array_bpp4.c", "array_bpp2_compress.c", "level0_bpp1.c", "level1_bpp2.c"})
        writeFileBytes(dir.file(std::string("ui/fonts/") + golden),
                       readFileBytes(std::string(GS_SOURCE_DIR) + "/tests/golden/" + golden));
    // Begins as a generated file does but is no font: read.
    writeFileBytes(dir.file("ui/fonts/lookalike.c"),
                   "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\"Z\"");

    LetterTally tally;
    StringSourcesRead read = readStringSources({dir.file("ui"), dir.file("ui/fonts/level0_bpp1.c")},
                                               {dir.file("ui/fonts/ui_16.c"), dir.file("ui/fonts/ui_16.bin")}, tally);
    EXPECT_EQ(read.passedOver, 6u) << "the output, four generated fonts, one of them named again";
    EXPECT_EQ(letterSet(tally), " %-0123456789Zds\xE7\x94\xB5\xE9\x87\x8F") << "电量 %d%%, digits and minus, %s, Z";
    EXPECT_EQ(read.numberConversions, 1);
    EXPECT_EQ(read.conversionLetters, 11u);
    EXPECT_EQ(read.textConversions, 1);
    EXPECT_EQ(read.firstTextConversion, dir.file("ui/main.c") + " line 2");
    const LetterOrigin* seven = read.origins.of('7');
    ASSERT_NE(seven, nullptr) << "a printed letter is placed where its conversion is";
    EXPECT_EQ(seven->line, 1u);
}

TEST(StringSources, FailuresNameThePath) {
    TempDir dir;
    writeFileBytes(dir.file("gbk.c"), "\"a\"\n\"\xD6\xD0\"\n");
    EXPECT_EQ(thrownBy({dir.file("none")}), "the --strings source " + dir.file("none") + " does not exist");
    EXPECT_EQ(thrownBy({dir.file("gbk.c/x")}), "the --strings source " + dir.file("gbk.c/x") + " does not exist");
    EXPECT_EQ(thrownBy({dir.path}), "the --strings source " + dir.file("gbk.c") +
                                        " is not valid UTF-8 at line 2; save it as UTF-8 and run again");
    if (::geteuid() != 0) {  // root reads everything
        writeFileBytes(dir.file("locked.json"), "[]");
        ASSERT_EQ(::chmod(dir.file("locked.json").c_str(), 0), 0);
        EXPECT_EQ(thrownBy({dir.file("locked.json")}),
                  "cannot read the --strings source " + dir.file("locked.json") + ": Permission denied");
    }
}

}  // namespace
