/*
 * Turns a kerning table into C source, with one function for the data and one for the lookup code.
 * Both branch on the same `classes` and `wideIds` flags, so they must be given the same table for
 * the declared types to agree.
 */
#include "writers/kern_c_text.h"

#include <string>
#include <vector>

#include "writers/kern_text_blocks.h"
#include "writers/number_text.h"

namespace glyphsmith {

namespace {

// Breaks the line before every 16th number: 20 numbers give a line of 16 and one of 4. An empty
// list gives just the line end.
std::string numberList(const std::vector<int64_t>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        text += i % 16 == 0 ? "\n    " : " ";
        appendDecimal(text, numbers[i]);
        text += ',';
    }
    return text + "\n";
}

template <typename Number>
std::vector<int64_t> widened(const std::vector<Number>& numbers) {
    // Brings the table's number types to one type, so a single numberList serves them all.
    return std::vector<int64_t>(numbers.begin(), numbers.end());
}

std::string hexList(const std::vector<uint32_t>& codes) {
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        text += i % 12 == 0 ? "\n    " : " ";
        text += "0x";
        appendHex(text, codes[i], 4);
        text += ',';
    }
    return text + "\n";
}

}  // namespace

void putKernTable(CText& out, const KernTable& table) {
    const KernTextBlocks& blocks = kernTextBlocks();
    // The letters are written for both kinds of table, before the data that differs.
    out.fill(blocks.LettersBlock, {{"letter_count", table.letters.size()}, {"letters", hexList(table.letters)}});
    if (table.classes) {
        out.fill(blocks.ClassTableBlock,
                  {{"values", numberList(widened(table.values))},
                   {"left_classes", numberList(widened(table.leftClass))},
                   {"right_classes", numberList(widened(table.rightClass))},
                   {"left_class_count", table.leftClasses},
                   {"right_class_count", table.rightClasses}});
        return;
    }
    // Wide ids change two things together: the element type becomes uint16_t and ids_size becomes
    // 1, LVGL's mark for 16-bit glyph ids.
    out.fill(blocks.PairTableBlock,
              {{"id_type", table.wideIds ? "uint16_t" : "uint8_t"},
               {"ids", numberList(widened(table.pairIds))},
               {"values", numberList(widened(table.values))},
               {"pair_count", table.values.size()},
               {"ids_size", table.wideIds ? 1 : 0}});
}

void putKernLookup(CText& out, const KernTable& table) {
    const KernTextBlocks& blocks = kernTextBlocks();
    out.fill(blocks.IdLookupBlock, {{"scale", table.scale}});
    // The class lookup is fixed text, while the pair lookup has to name the id type its table was
    // written with.
    if (table.classes)
        out.put(blocks.ClassLookupBlock);
    else
        out.fill(blocks.PairLookupBlock, {{"id_type", table.wideIds ? "uint16_t" : "uint8_t"}});
    out.put(blocks.KernedGlyphDscBlock);
}

}  // namespace glyphsmith
