/*
 * Writes two texts from the option table: a CMake file of keyword lists and the rows of a Markdown
 * table. Both walk optionRows() in order, so the order of the table is the order of the output.
 * For the CMake file, usageLines makes the comment at the top, pairs makes the keyword lists by
 * kind, and addFontOptionsText adds the choices and letter sources itself.
 */
#include "option_docs.h"

#include <vector>

#include "app/option_table.h"

namespace glyphsmith {

namespace {

// "a", "a or b", "a, b or c".
std::string inWords(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// Null entries among a row's choices are skipped, not taken as the end.
std::vector<std::string> choicesOf(const OptionRow& row) {
    std::vector<std::string> words;
    for (const char* choice : row.argument.choices)
        if (choice) words.emplace_back(choice);
    return words;
}

// The CMake list of KEYWORD:option pairs of the rows of one kind passed as written.
std::string pairs(bool (*ofKind)(OptionKind)) {
    // Rows without a keyword or marked `byHand` are left out. The entries are joined by spaces,
    // which CMake reads as separate arguments of set().
    std::string list;
    for (const OptionRow& row : optionRows())
        if (row.addFont.keyword && !row.addFont.byHand && ofKind(row.argument.kind))
            list += std::string(list.empty() ? "" : " ") + row.addFont.keyword + ":" + row.word;
    return list;
}

// "[BPP 1|2|4|8]", "[METRICS box|font]", "[ASCII]", "[SETS <value>...]".
std::string usageOf(const OptionRow& row) {
    std::string keyword = row.addFont.keyword;
    switch (row.argument.kind) {
        case OptionKind::Flag: return "[" + keyword + "]";
        case OptionKind::List: return "[" + keyword + " <value>...]";
        case OptionKind::Choice: {
            std::string words;
            for (const std::string& choice : choicesOf(row)) words += (words.empty() ? "" : "|") + choice;
            return "[" + keyword + " " + words + "]";
        }
        default: break;
    }
    // A number with a short list of values shows them: "1, 2, 4, 8" becomes "1|2|4|8". A range,
    // known by its " to ", shows <value> instead.
    std::string legal = legalValuesOf(row);
    if (row.argument.kind != OptionKind::Number || legal.empty() || legal.find(" to ") != std::string::npos)
        return "[" + keyword + " <value>]";
    std::string words;
    for (char c : legal)
        if (c != ' ') words += c == ',' ? '|' : c;
    return "[" + keyword + " " + words + "]";
}

// The usage lines of the keywords passed as written, as comment lines of at most 80 columns.
std::string usageLines() {
    std::string text, line = "#  ";
    for (const OptionRow& row : optionRows()) {
        if (!row.addFont.keyword || row.addFont.byHand) continue;
        std::string item = usageOf(row);
        // The 1 is the space put before the item: a line of 70 takes an item of 9 to reach 80,
        // while one of 10 starts a new line.
        if (line.size() + 1 + item.size() > 80) {
            text += line + "\n";
            line = "#  ";
        }
        line += " " + item;
    }
    // The last line is still pending when the loop ends.
    return text + line + "\n";
}

}  // namespace

std::string addFontOptionsText() {
    // A CMake macro runs in its caller's scope, so the variables set in it are there for the
    // caller to read.
    std::string text =
        "# The glyphsmith_add_font keywords that pass one glyphsmith option as written,\n"
        "# in the order of glyphsmith's option table, which this file is written from\n"
        "# (scripts/refresh-golden.sh): edit the table, not this file. Each passes its\n"
        "# option, as docs/options.md describes it; glyphsmith_add_font checks a\n"
        "# choice's values, glyphsmith every other value:\n" +
        usageLines() + "macro(_glyphsmith_option_keywords)\n";
    text += "  set(_glyphsmith_flags " + pairs([](OptionKind k) { return k == OptionKind::Flag; }) + ")\n";
    text += "  set(_glyphsmith_values " +
            pairs([](OptionKind k) { return k == OptionKind::Text || k == OptionKind::Number || k == OptionKind::Choice; }) +
            ")\n";
    text += "  set(_glyphsmith_lists " + pairs([](OptionKind k) { return k == OptionKind::List; }) + ")\n";
    std::string sources;
    for (const OptionRow& row : optionRows()) {
        // Unlike the lists above, this loop keeps `byHand` rows, so their choices and letter
        // sources are written too.
        if (!row.addFont.keyword) continue;
        if (isLetterSource(row)) sources += std::string(sources.empty() ? "" : " ") + row.addFont.keyword;
        if (row.argument.kind != OptionKind::Choice) continue;
        std::string list;
        for (const std::string& choice : choicesOf(row)) list += (list.empty() ? "" : " ") + choice;
        text += std::string("  set(_glyphsmith_choices_") + row.addFont.keyword + " " + list + ")\n";
        // The quotes keep the words, which hold spaces, as one CMake string; the unquoted choices
        // above become a list.
        text += std::string("  set(_glyphsmith_choices_") + row.addFont.keyword + "_in_words \"" +
                inWords(choicesOf(row)) + "\")\n";
    }
    text += "  set(_glyphsmith_letter_sources " + sources + ")\n";
    text += "endmacro()\n";
    return text;
}

std::string readmeGlanceText() {
    std::string text;
    for (const OptionRow& row : optionRows()) {
        std::string line;
        // A newline would end the Markdown row and a bare bar its cell, so the one becomes a space
        // and the other is escaped.
        for (const char* c = row.helpEnglish; *c; ++c)
            line += *c == '\n' ? std::string(" ") : *c == '|' ? std::string("\\|") : std::string(1, *c);
        text += std::string("| `") + row.readme + "` | " + line + " |\n";
    }
    return text;
}

}  // namespace glyphsmith
