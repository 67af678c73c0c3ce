#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "writers/picture.h"
#include "writers/preview_font.h"

namespace glyphsmith {

// Letters a row of the sheet holds.
constexpr int32_t kSheetColumns = 16;

// Every letter of the font in code order, each in a line box of its own in
// a grid of kSheetColumns a row, drawn as LVGL draws a one-letter label; each
// row labelled with the code of its first letter, the letters no font had
// in red; below them a band for the caption. A palette picture: up to 128
// grey levels of ink, 64 of red.
// Where the grid lies in the sheet.
struct SheetGrid {
    int32_t cellWidth = 1;
    int32_t cellHeight = 1;
    int32_t labelScale = 1;
    int32_t labelWidth = 0;
    int32_t rows = 0;  // of letters
    int32_t left = 0;  // the grid's first line
    int32_t top = 0;
    int32_t width() const { return kSheetColumns * (cellWidth + 1) + 1; }
    int32_t height() const { return rows * (cellHeight + 1) + 1; }
};

struct Sheet {
    IndexedPicture picture;
    SheetGrid grid;
    int32_t captionTop = 0;  // the band's first row
};

// The sheet without its letters and caption, the band sized for
// `captionShape`: as many lines as the caption will have, each at least as
// long. Its pixels are not yet white: drawSheetRows and printCaption clear
// the rows they draw in.
Sheet startSheet(const PreviewFont& font, const std::vector<std::string>& captionShape);

// The pixels of the font's glyph `index` (as PreviewGlyph::bytes), for a
// glyph the font was read without them.
using SheetBitmaps = std::function<Failure(size_t index, std::vector<uint8_t>& bytes)>;

// Draws the letters of the grid's rows [first, last), their labels and the
// grid's lines, all within the pixel rows [sheetRowTop(first), sheetRowTop(last)), which it clears first: separate
// rows may be drawn at once on separate threads. A glyph without bytes has
// them read by `bitmaps` when given, one at a time; its failure stops the drawing.
Failure drawSheetRows(Sheet& sheet, const PreviewFont& font, int32_t first, int32_t last, const SheetBitmaps& bitmaps = {});
int32_t sheetRowTop(const Sheet& sheet, int32_t row);

// startSheet and every row drawn, the caption's band left white.
Sheet drawSheet(const PreviewFont& font, const std::vector<std::string>& captionShape);

// Clears the band below the grid and prints the caption's lines in it (ASCII; anything else is shown as '?').
void printCaption(Sheet& sheet, const std::vector<std::string>& caption);

}  // namespace glyphsmith
