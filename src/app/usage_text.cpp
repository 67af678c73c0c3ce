#include "app/usage_text.h"

#include <cstring>
#include <stdexcept>

#include "app/option_table.h"
#include "app/platform.h"
#include "charset/gbk.h"

namespace glyphsmith {

namespace {

// The help text: the version, a line or more for each option of the table
// (the option in a column up to the 24th, further lines deeper), then the tips.
std::string usageText() {
    std::string text = "glyphsmith: version " GLYPHSMITH_VERSION "\n";
    for (const OptionRow& row : optionRows()) {
        if (!row.help) continue;
        text += std::string("\t") + row.word + (std::strlen(row.word) < 8 ? "\t\t" : "\t");
        for (const char* line = row.help; *line;) {
            const char* end = std::strchr(line, '\n');
            if (!end) end = line + std::strlen(line);
            if (line != row.help) text += "\t\t\t\t";
            text.append(line, end) += '\n';
            line = *end ? end + 1 : end;
        }
    }
    text +=
        "\n"
        "Tips: -i --ascii --zHanAll --zHanCom -r --symbols六个选项中请至少指定一个选项,\n"
        "以确保有字符可转换.\n";
    return text;
}

}  // namespace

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
