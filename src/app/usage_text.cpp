#include "app/usage_text.h"

#include <cstring>
#include <stdexcept>

#include "app/option_table.h"
#include "app/platform.h"
#include "charset/gbk.h"

namespace glyphsmith {

namespace {

// The English line(s) of each option, by its word: `--help` shows them in the
// layout of -h. Every row has one; the table test holds them together.
struct EnglishHelp {
    const char* word;
    const char* help;
};

const EnglishHelp kEnglishHelp[] = {
    {"-h", "print the help in Chinese (UTF-8 under a UTF-8 locale, GBK otherwise)"},
    {"--help", "print the help in English"},
    {"-o", "output name without extension, default myFont; it also names the\n"
           "lv_font_t object; DIR/NAME writes into DIR, which must exist"},
    {"-i", "a text file whose letters are converted: UTF-8, or UTF-16 with its BOM"},
    {"-t", "the font file (TrueType, OpenType, WOFF, BDF, PCF); FONT#N takes face N\n"
           "of a collection (.ttc); required"},
    {"--fallback", "a font for the letters -t has no glyph for; repeatable, tried in order"},
    {"-c", "write the embedded font: one C file holding the bitmaps (the default)"},
    {"-b", "write the external font: NAME.bin for external flash and a NAME.c stub"},
    {"--binfont", "write LVGL's own binary font NAME.fnt, loaded at run time by\n"
                  "lv_font_load (LVGL 8) or lv_binfont_create (LVGL 9)"},
    {"--size", "the pixel height, 9 to 255, default 24"},
    {"--bpp", "bits per pixel (anti-aliasing): 1, 2, 4 (default) or 8"},
    {"--metrics", "letter spacing: box (default, by the bitmap) or font (the font's own\n"
                  "advances; use it for Chinese text and its punctuation)"},
    {"--hinting", "grid fitting: font (default, the font's own hints), light (heights only,\n"
                  "the look of LVGL's built-in fonts) or none"},
    {"--kerning", "letter pair spacing with --metrics font: font (default) or none"},
    {"--ascii", "add the 95 printable ASCII letters"},
    {"--zHanAll", "add all 28,057 Han letters of the Basic Multilingual Plane"},
    {"--zHanCom", "add the 6,763 common Han letters of GB 2312"},
    {"--set", "add a standard's character set by name, such as gb2312; repeatable;\n"
              "--sets lists them"},
    {"-r", "add code points and ranges, such as \"0x20-0x7E,0x4E00-0x9FA5\"; repeatable"},
    {"--symbols", "add the letters of a UTF-8 text given here; repeatable"},
    {"--strings", "add the letters of an interface's sources: C/C++ literals, JSON\n"
                  "string values, XML attributes and text, .po msgid/msgstr; a file,\n"
                  "or a folder read with its subfolders; repeatable"},
    {"--level", "with -b: 0 (default) keeps the descriptors in the .bin, 1 in the .c\n"
                "(fewer reads, a larger .c)"},
    {"--cache", "with -b --level 0: descriptor cache entries in RAM, 0 to 4096, default 128"},
    {"--read-function", "with -b: the stub reads the .bin through your firmware's\n"
                        "void NAME(uint32_t offset, uint32_t size, uint8_t * buf), so the .c\n"
                        "builds as written; it also offers bool OBJECT_bin_matches(void)"},
    {"--lv-fallback", "with -c and -b: the lv_font_t LVGL looks in at run time for the letters\n"
                      "the font lacks, such as lv_font_montserrat_14 (a C identifier)"},
    {"--header", "with -c and -b: also write NAME.h, which declares the font, the .bin's\n"
                 "size and CRC and NAME_bin_matches; without it NAME.h is left alone"},
    {"--compress", "compress each glyph bitmap on its own (still read directly), with -c,\n"
                   "-b and --binfont"},
    {"--stride", "with -c --bpp 8: pad each bitmap row to 1 (default, no padding), 4, 8,\n"
                 "16, 32 or 64 bytes, so LVGL 9.3 and later reads the glyphs in place"},
    {"--align", "with -c --bpp 8: start each glyph bitmap on a multiple of 1 (default),\n"
                "4, 8, 16, 32 or 64 bytes"},
    {"--preview", "write PATH.png: a label drawn with the converted font as LVGL 9 lays it\n"
                  "out, black on white at 1:1, just as the device shows it"},
    {"--preview-text", "the preview's UTF-8 text, a line feed breaks the line (default: a few\n"
                       "of the font's most common letters)"},
    {"--preview-scale", "magnify the preview 1 (default) to 16 times; from 4 up with a pixel\n"
                        "grid, the base line and the line box"},
    {"--sheet", "write PATH.png: every letter in code order, each row labelled with its\n"
                "first code point, letters no font had in red, the font's facts below"},
    {"--color-format", "with -c: store colour glyphs (of a colour font such as an emoji font)\n"
                       "as argb8888 (default, 4 bytes a pixel) or rgb565a8 (RGB565 and an\n"
                       "alpha plane, 3 bytes a pixel)"},
    {"-j", "worker threads that render the letters: 0 (default) one per core, 1 none"},
    {"--quiet", "print only warnings and errors: no parameters, counts, progress or notes"},
    {"--faces", "list the faces of a font file (such as a .ttc collection), then exit;\n"
                "take one with -t FILE#N"},
    {"--sets", "list the character sets --set takes, then exit"},
    {"--version", "print the version, then exit"},
};

// "八" for 8: how many options the Chinese tips line names, as Chinese writes
// a count below a hundred.
std::string chineseCount(size_t count) {
    static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (count < 10) return kDigits[count];
    std::string tens = count >= 20 ? kDigits[count / 10] : "";
    return tens + "十" + (count % 10 != 0 ? kDigits[count % 10] : "");
}

// The option lines of a help text: the option in a column up to the 24th,
// further lines deeper.
void appendOptionLines(std::string& text, const char* word, const char* help) {
    text += std::string("\t") + word + (std::strlen(word) < 8 ? "\t\t" : "\t");
    for (const char* line = help; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (line != help) text += "\t\t\t\t";
        text.append(line, end) += '\n';
        line = *end ? end + 1 : end;
    }
}

// The help text: the version, a line or more for each option of the table, then the tips.
std::string usageText() {
    std::string text = "glyphsmith: version " GLYPHSMITH_VERSION "\n";
    std::string sources;
    size_t count = 0;
    for (const OptionRow& row : optionRows()) {
        if (row.help) appendOptionLines(text, row.word, row.help);
        if (isLetterSource(row)) {
            sources += std::string(sources.empty() ? "" : " ") + row.word;
            ++count;
        }
    }
    text += "\nTips: " + sources + chineseCount(count) + "个选项中请至少指定一个选项,\n以确保有字符可转换.\n";
    return text;
}

std::string englishUsageText() {
    std::string text = "glyphsmith " GLYPHSMITH_VERSION ": fonts to LVGL bitmap fonts\n"
                       "usage: glyphsmith -t FONT LETTERS... [options]\n";
    std::string sources;
    for (const OptionRow& row : optionRows()) {
        if (const char* help = englishHelpOf(row.word)) appendOptionLines(text, row.word, help);
        if (isLetterSource(row)) sources += std::string(sources.empty() ? "" : " ") + row.word;
    }
    text += "\nTips: give at least one of " + sources + ",\n"
            "so that there are letters to convert.\n";
    return text;
}

}  // namespace

const char* englishHelpOf(const char* word) {
    for (const EnglishHelp& line : kEnglishHelp)
        if (std::strcmp(line.word, word) == 0) return line.help;
    return nullptr;
}

std::vector<std::string> englishHelpWords() {
    std::vector<std::string> words;
    for (const EnglishHelp& line : kEnglishHelp) words.emplace_back(line.word);
    return words;
}

const std::string& usageTextEnglish() {
    static const std::string text = englishUsageText();
    return text;
}

const std::string& usageTextUtf8() {
    static const std::string text = usageText();
    return text;
}

const std::string& usageTextGbk() {
    static const std::string text = [] {
        GbkText gbk = utf8ToGbk(usageTextUtf8());
        if (!gbk.failure.empty()) throw std::runtime_error(gbk.failure);
        return gbk.bytes;
    }();
    return text;
}

bool consoleIsUtf8() { return platform::consoleIsUtf8(); }

const std::string& usageTextForConsole() {
    return consoleIsUtf8() ? usageTextUtf8() : usageTextGbk();
}

}  // namespace glyphsmith
