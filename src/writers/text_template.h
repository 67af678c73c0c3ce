#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/failure.h"
#include "writers/number_text.h"

namespace glyphsmith {

// The fixed texts of the generated C sources are written as they read, with
// named holes: "{name}", a lower-case C identifier in braces (C text never
// puts one there). A hole is filled by name from the fields given where the
// text is written; a hole with no field, a field with no hole or a field
// given twice is a programming error (std::logic_error), so every test that
// writes a font catches it.

// The bytes a generated file carries for the UTF-8 parts joined in order: the
// Chinese comments in GBK, the rest unchanged. Every fixed text goes through
// it once; the first reason a conversion fails is kept in `failure`.
std::string joinedText(std::initializer_list<std::string_view> utf8Parts, Failure& failure);

struct TextField {
    template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
    TextField(std::string_view name, Number number) : name(name) {
        appendDecimal(value, static_cast<int64_t>(number));
    }
    TextField(std::string_view name, std::string value) : name(name), value(std::move(value)) {}
    TextField(std::string_view name, const char* value) : name(name), value(value) {}

    std::string_view name;
    std::string value;
};

// `text` with each hole replaced by its field's value.
std::string fillText(std::string_view text, const std::vector<TextField>& fields);

// A text taken apart at its holes, for the table rows written by the thousand:
// pieces[i].before, the value of pieces[i].hole, ..., then tail.
struct TextPieces {
    struct Piece {
        std::string before;
        std::string hole;
    };
    std::vector<Piece> pieces;
    std::string tail;
};
TextPieces splitAtHoles(std::string_view text);

}  // namespace glyphsmith
