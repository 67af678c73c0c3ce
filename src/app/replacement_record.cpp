/*
 * Turns a list of replaced outputs into record text and back. Each output becomes three
 * length-prefixed fields in a fixed order (target, temporary, backup) between a head line and an
 * end line; the parser takes them in that same order, so both sides must change together.
 */
#include "app/replacement_record.h"

#include <cstdlib>

namespace glyphsmith {

namespace {

constexpr std::string_view kHead = "glyphsmith replacement\n";
constexpr std::string_view kEnd = "end\n";

// A field as its length, ':', its bytes and a line feed: names may hold any byte.
void addField(std::string& text, const std::string& field) {
    text += std::to_string(field.size());
    text += ':';
    text += field;
    text += '\n';
}

bool takeField(std::string_view& text, std::string& field) {
    size_t colon = text.find(':');
    // At most 10 digits are accepted, so the sum below cannot wrap a 64-bit size_t.
    if (colon == std::string_view::npos || colon == 0 || colon > 10) return false;
    size_t length = 0;
    for (char c : text.substr(0, colon)) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<size_t>(c - '0');
    }
    // For "5:a.txt\n" the colon is at 1, so 8 bytes must be there and byte 7 must be the line
    // feed.
    if (text.size() < colon + 1 + length + 1 || text[colon + 1 + length] != '\n') return false;
    field.assign(text.substr(colon + 1, length));
    text.remove_prefix(colon + 1 + length + 1);
    return true;
}

}  // namespace

std::string recordText(const std::vector<ReplacedOutput>& outputs) {
    std::string text(kHead);
    for (const ReplacedOutput& output : outputs) {
        addField(text, output.target);
        addField(text, output.temporary);
        addField(text, output.backup);
    }
    text += kEnd;
    return text;
}

bool parseRecord(std::string_view text, std::vector<ReplacedOutput>& outputs) {
    outputs.clear();
    if (text.substr(0, kHead.size()) != kHead) return false;
    text.remove_prefix(kHead.size());
    // Only an exact end line stops the loop; a cut text, or bytes after the end line, fail in
    // takeField.
    while (text != kEnd) {
        ReplacedOutput output;
        if (!takeField(text, output.target) || !takeField(text, output.temporary) || !takeField(text, output.backup) ||
            output.target.empty() || output.temporary.empty())
            return false;  // the outputs named before this one stay
        outputs.push_back(std::move(output));
    }
    return !outputs.empty();
}

}  // namespace glyphsmith
