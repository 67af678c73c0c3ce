/*
 * Takes a row pattern apart once into literal pieces and typed holes, then writes rows by walking
 * them. The constructor matches each hole to a column by name and keeps the column's index, so
 * appendRow goes straight from field to value. Fields follow the pattern's order, while values
 * follow the columns' order.
 */
#include "writers/row_format.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "writers/number_text.h"
#include "writers/text_template.h"

namespace glyphsmith {

RowFormat::RowFormat(std::string_view pattern, std::vector<Column> columns) {
    TextPieces split = splitAtHoles(pattern);
    std::vector<bool> filled(columns.size(), false);
    for (TextPieces::Piece& piece : split.pieces) {
        // The first column of that name wins, so a name listed twice leaves its second entry
        // unfilled and throws below. A hole may occur twice; both fields then read the same value.
        auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == piece.hole; });
        if (column == columns.end()) throw std::logic_error("table row: no column for the hole {" + piece.hole + "}");
        size_t index = static_cast<size_t>(column - columns.begin());
        filled[index] = true;
        fields.push_back(Field{std::move(piece.before), column->kind, index});
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (!filled[i]) throw std::logic_error("table row: the column {" + columns[i].name + "} fills no hole");
    tail = std::move(split.tail);
}

void appendRow(std::string& out, const RowFormat& format, const RowValue* values) {
    for (size_t i = 0; i < format.fields.size(); ++i) {
        const RowFormat::Field& field = format.fields[i];
        out += field.before;
        // No bounds check: `values` must hold an entry for every column.
        const RowValue& value = values[field.column];
        if (field.kind == RowFormat::Kind::Decimal) appendDecimal(out, value.number);
        else if (field.kind == RowFormat::Kind::Hex4) appendHex(out, static_cast<uint32_t>(value.number), 4);
        else out.append(value.text, std::strlen(value.text));
    }
    out += format.tail;
}

}  // namespace glyphsmith
