#include "app/usage_text.h"

#include <cstring>
#include <stdexcept>

#include "app/option_table.h"
#include "app/platform.h"
#include "charset/gbk.h"

namespace glyphsmith {

namespace {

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
        appendOptionLines(text, row.word, row.helpEnglish);
        if (isLetterSource(row)) sources += std::string(sources.empty() ? "" : " ") + row.word;
    }
    text += "\nTips: give at least one of " + sources + ",\n"
            "so that there are letters to convert.\n";
    return text;
}

}  // namespace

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
