/*
 * Writes the two per-glyph C tables from the model, going through the glyphs twice in the same
 * order, so a row's place in one table matches its place in the other. The fixed text comes from
 * shared blocks, and only the row values are filled in here.
 */
#include "writers/glyph_tables.h"

#include <cstring>

#include "writers/c_text_blocks.h"
#include "writers/row_format.h"

namespace glyphsmith {

namespace {

// The label as a C string (the image's holds at most three bytes and a zero).
struct Label {
    // One byte more than the image's label and zeroed first, so the text ends even if the label
    // fills all its bytes.
    char text[sizeof(GlyphImage::label) + 1] = {};
    explicit Label(const GlyphImage& image) { std::memcpy(text, image.label, sizeof image.label); }
};

}  // namespace

void putGlyphTables(CText& out, const std::string& glyphDscOpen, const std::vector<ModelGlyph>& glyphs) {
    using Kind = RowFormat::Kind;
    const CTextBlocks& blocks = cTextBlocks();
    // Built on the first call and kept for later ones. The values of a row are given by position,
    // so they must follow this column order, with box_h before box_w.
    static const RowFormat dscRow(blocks.GlyphDscRow, {{"bitmap_index", Kind::Decimal},
                                                       {"adv_w", Kind::Decimal},
                                                       {"box_h", Kind::Decimal},
                                                       {"box_w", Kind::Decimal},
                                                       {"ofs_x", Kind::Decimal},
                                                       {"ofs_y", Kind::Decimal},
                                                       {"label", Kind::Text}});
    static const RowFormat codeRow(blocks.UnicodeListRow, {{"code", Kind::Hex4}, {"label", Kind::Text}});
    out.put(glyphDscOpen);
    for (const ModelGlyph& g : glyphs) {
        const Label label(g.image);
        const RowValue values[7] = {{g.start},          {g.advance},       {g.image.rows}, {g.image.boxWidth},
                                    {g.image.ofsX},     {g.image.ofsY},    {0, label.text}};
        out.row(dscRow, values);
    }
    out.put(blocks.CloseBlock);
    out.put(blocks.UnicodeListOpen);
    for (const ModelGlyph& g : glyphs) {
        const Label label(g.image);
        const RowValue values[2] = {{g.image.code}, {0, label.text}};
        out.row(codeRow, values);
    }
    // The closing row has code 0 and goes through the same format as the letters.
    const RowValue end[2] = {{0}, {0, "list end"}};
    out.row(codeRow, end);
    out.put(blocks.CloseBlock);
}

}  // namespace glyphsmith
