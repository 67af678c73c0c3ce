/*
 * Fills the named holes of fixed C texts. splitAtHoles walks a text once and cuts it into literal
 * parts, each followed by a hole's name, and a tail; fillText looks up each name among the fields
 * and joins everything again. Values are added after the split, so braces inside a value are never
 * taken for a hole.
 */
#include "writers/text_template.h"

#include <algorithm>
#include <stdexcept>

#include "charset/gbk.h"

namespace glyphsmith {

namespace {

bool isHoleStart(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool isHoleChar(char c) { return isHoleStart(c) || (c >= '0' && c <= '9'); }

// The length of the hole "{name}" starting at text[at], or 0 when there is none.
size_t holeAt(std::string_view text, size_t at) {
    // A brace that opens no well-formed name is plain text, so C such as "{0}" or "{ 1" passes
    // through unchanged.
    if (text[at] != '{' || at + 1 >= text.size() || !isHoleStart(text[at + 1])) return 0;
    size_t end = at + 2;
    while (end < text.size() && isHoleChar(text[end])) ++end;
    // Both braces count: "{bpp}" gives 5, and splitAtHoles takes the name as the 3 characters
    // after the first brace.
    return end < text.size() && text[end] == '}' ? end + 1 - at : 0;
}

}  // namespace

std::string joinedText(std::initializer_list<std::string_view> utf8Parts, Failure& failure) {
    std::string utf8;
    for (std::string_view part : utf8Parts) utf8 += part;
    GbkText converted = utf8ToGbk(utf8);
    // A failure already held by the caller is kept, so one `failure` can serve many calls.
    if (failure.empty()) failure = converted.failure;
    return converted.bytes;
}

TextPieces splitAtHoles(std::string_view text) {
    TextPieces split;
    std::string literal;
    for (size_t at = 0; at < text.size();) {
        size_t length = holeAt(text, at);
        if (length == 0) {
            literal += text[at++];
            continue;
        }
        split.pieces.push_back({literal, std::string(text.substr(at + 1, length - 2))});
        literal.clear();
        at += length;
    }
    split.tail = literal;
    return split;
}

std::string fillText(std::string_view text, const std::vector<TextField>& fields) {
    // Marks the fields that met a hole; one field may fill several holes of the same name.
    std::vector<bool> used(fields.size(), false);
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (fields[i].name == fields[j].name)
                throw std::logic_error("generated text: the field {" + std::string(fields[i].name) + "} is given twice");
    TextPieces split = splitAtHoles(text);
    std::string out;
    out.reserve(text.size() + 64);
    for (const TextPieces::Piece& piece : split.pieces) {
        auto field = std::find_if(fields.begin(), fields.end(), [&](const TextField& f) { return f.name == piece.hole; });
        if (field == fields.end())
            throw std::logic_error("generated text: no value for the hole {" + piece.hole + "}");
        used[static_cast<size_t>(field - fields.begin())] = true;
        out += piece.before;
        out += field->value;
    }
    out += split.tail;
    for (size_t i = 0; i < fields.size(); ++i)
        if (!used[i])
            throw std::logic_error("generated text: the field {" + std::string(fields[i].name) + "} fills no hole");
    return out;
}

}  // namespace glyphsmith
