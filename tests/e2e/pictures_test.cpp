// --preview and --sheet from the command line: the pictures come with the
// font's outputs, which stay what they are without them; the README's
// picture is what the tool draws today.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;

struct Rgba {
    int width = 0, height = 0;
    std::string pixels;
    bool operator==(const Rgba& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

// The PNG's pixels as RGBA (libpng's own conversion); width 0 when it is no PNG.
Rgba readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgba picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    std::string pixels(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, &pixels[0], 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = pixels;
    return picture;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct FormCase {
    const char* name;
    const char* options;
    std::vector<std::string> outputs;
};

class PicturesBeside : public testing::TestWithParam<FormCase> {};

// Asking for the pictures changes no byte of the font, writes both as PNGs
// and leaves no temporary; a letter of the preview the font lacks is named.
TEST_P(PicturesBeside, TheFontAsItWas) {
    const FormCase& c = GetParam();
    TempDir dir;
    std::string run = shellQuote(kTool) + " -t " + shellQuote(kDejaVu) + " --ascii --size 18 " + c.options;
    runCommand("mkdir " + shellQuote(dir.file("plain")) + " " + shellQuote(dir.file("drawn")));
    ASSERT_EQ(runCommand(run + " -o " + shellQuote(dir.file("plain/f"))).exitStatus, 0);
    CommandResult drawn = runCommand(run + " -o " + shellQuote(dir.file("drawn/f")) + " --preview " +
                                     shellQuote(dir.file("drawn/p.png")) + " --preview-text 'Ab\xe4\xb8\xad' --sheet " +
                                     shellQuote(dir.file("drawn/s.png")));
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    EXPECT_NE(drawn.err.find("no glyph for 1 letters of the preview (U+4E2D)"), std::string::npos) << drawn.err;
    std::vector<std::string> expected = c.outputs;
    expected.insert(expected.end(), {"p.png", "s.png"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(dir.file("drawn")), expected);
    for (const std::string& output : c.outputs)
        EXPECT_EQ(readFileBytes(dir.file("drawn/" + output)), readFileBytes(dir.file("plain/" + output))) << output;
    EXPECT_GT(readPng(dir.file("drawn/p.png")).width, 0);
    EXPECT_GT(readPng(dir.file("drawn/s.png")).width, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, PicturesBeside,
                         testing::Values(FormCase{"Array", "-c", {"f.c"}},
                                         FormCase{"BinLevel0", "-b --level 0", {"f.c", "f.bin"}},
                                         FormCase{"BinfontCompressed", "--binfont --compress --bpp 2", {"f.fnt"}}),
                         [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// A sheet of several bands of letter rows, the last one short: its PNG is
// the same byte for byte whether one thread draws the bands or several do,
// and it reads back whole.
TEST(SheetBands, SameFileWhateverTheJobs) {
    TempDir dir;
    std::string run = shellQuote(kTool) + " -t " + shellQuote(kDejaVu) + " -r 0x20-0x24F --size 14 -c -o " +
                      shellQuote(dir.file("f"));
    std::string first;
    for (const char* jobs : {"1", "2", "7"}) {
        CommandResult made = runCommand(run + " -j " + jobs + " --sheet " + shellQuote(dir.file("s.png")));
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        std::string bytes = readFileBytes(dir.file("s.png"));
        if (first.empty()) {
            first = bytes;
            Rgba sheet = readPng(dir.file("s.png"));
            EXPECT_GT(sheet.height, 36 * 14) << "560 letters are 35 rows of 16";
        }
        EXPECT_TRUE(bytes == first) << "-j " << jobs;
    }
}

// The README opens with scripts/readme-picture.sh's picture: drawn again, it
// must have the same pixels (refresh: bash scripts/readme-picture.sh build/glyphsmith).
TEST(ReadmePicture, IsWhatTheToolDrawsToday) {
    TempDir dir;
    CommandResult made = runCommand("GS_DEJAVU_SANS=" + shellQuote(kDejaVu) + " GS_DROID_FALLBACK=" +
                                    shellQuote(GS_DROID_FALLBACK) + " bash " +
                                    shellQuote(std::string(GS_SOURCE_DIR) + "/scripts/readme-picture.sh") + " " +
                                    shellQuote(kTool) + " " + shellQuote(dir.file("now.png")));
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    Rgba now = readPng(dir.file("now.png"));
    ASSERT_GT(now.width, 0);
    EXPECT_TRUE(now == readPng(std::string(GS_SOURCE_DIR) + "/docs/pictures/preview.png"))
        << "docs/pictures/preview.png no longer matches what glyphsmith draws: run bash scripts/readme-picture.sh "
           "build/glyphsmith and look at it";
}

}  // namespace
