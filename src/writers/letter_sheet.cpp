#include "writers/letter_sheet.h"

#include <algorithm>
#include <cstdio>

#include "writers/label_picture.h"
#include "writers/small_print.h"

namespace glyphsmith {

namespace {

constexpr int32_t kMargin = 4;
constexpr int32_t kCaptionScale = 2;
const Rgb kInk{0, 0, 0};
const Rgb kNoFontInk{210, 0, 0};
const Rgb kCellLine{215, 215, 215};
const Rgb kLabelInk{90, 90, 90};

// Each letter outside ASCII's printable ones becomes one '?'.
std::string printable(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: its letter is shown already
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return shown;
}

std::string codeText(uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
    return text;
}

// The grid's geometry: every letter's advance and ink fit its cell.
struct SheetGrid {
    int32_t cellWidth = 1;
    int32_t cellHeight = 1;
    int32_t labelScale = 1;
    int32_t labelWidth = 0;
    int32_t rows = 0;
    int32_t left = 0;  // the grid's first line
    int32_t top = 0;
    int32_t width() const { return kSheetColumns * (cellWidth + 1) + 1; }
    int32_t height() const { return rows * (cellHeight + 1) + 1; }
};

SheetGrid gridFor(const PreviewFont& font) {
    SheetGrid grid;
    for (const PreviewGlyph& glyph : font.glyphs)
        grid.cellWidth = std::max({grid.cellWidth, glyph.advance, glyph.ofsX + glyph.boxWidth});
    grid.cellHeight = font.lineHeight;
    grid.labelScale = font.lineHeight >= 2 * kSmallPrintHeight + 2 ? 2 : 1;
    grid.labelWidth = smallPrintWidth("FFFF", grid.labelScale) + 2 * grid.labelScale;
    grid.rows = static_cast<int32_t>((font.glyphs.size() + kSheetColumns - 1) / kSheetColumns);
    return grid;
}

void drawGridLines(Picture& sheet, const SheetGrid& grid) {
    for (int32_t row = 0; row <= grid.rows; ++row) {
        int32_t y = grid.top + row * (grid.cellHeight + 1);
        for (int32_t x = grid.left; x < grid.left + grid.width(); ++x) sheet.set(x, y, kCellLine);
    }
    for (int32_t column = 0; column <= kSheetColumns; ++column) {
        int32_t x = grid.left + column * (grid.cellWidth + 1);
        for (int32_t y = grid.top; y < grid.top + grid.height(); ++y) sheet.set(x, y, kCellLine);
    }
}

}  // namespace

Picture drawSheet(const PreviewFont& font, const std::vector<std::string>& caption) {
    SheetGrid grid = gridFor(font);
    int32_t captionWidth = 0;
    for (const std::string& line : caption) captionWidth = std::max(captionWidth, smallPrintWidth(printable(line), kCaptionScale));
    int32_t captionHeight = static_cast<int32_t>(caption.size()) * (kSmallPrintHeight + 2) * kCaptionScale;
    grid.left = kMargin + grid.labelWidth;
    grid.top = kMargin + captionHeight + (caption.empty() ? 0 : kMargin);
    int32_t width = std::max(grid.left + grid.width(), kMargin + captionWidth) + kMargin;
    Picture sheet(width, grid.top + grid.height() + kMargin);

    for (size_t i = 0; i < caption.size(); ++i)
        printSmall(sheet, printable(caption[i]), kMargin,
                   kMargin + static_cast<int32_t>(i) * (kSmallPrintHeight + 2) * kCaptionScale, kCaptionScale, kInk);
    drawGridLines(sheet, grid);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const PreviewGlyph& glyph = font.glyphs[i];
        int32_t row = static_cast<int32_t>(i / kSheetColumns), column = static_cast<int32_t>(i % kSheetColumns);
        int32_t cellX = grid.left + 1 + column * (grid.cellWidth + 1);
        int32_t cellY = grid.top + 1 + row * (grid.cellHeight + 1);
        if (column == 0) {
            int32_t labelY = cellY + (grid.cellHeight - kSmallPrintHeight * grid.labelScale) / 2;
            printSmall(sheet, codeText(glyph.code), kMargin, labelY, grid.labelScale, kLabelInk);
        }
        ClipArea cell{cellX, cellY, cellX + grid.cellWidth - 1, cellY + grid.cellHeight - 1};
        drawGlyph(sheet, font, glyph, cellX, cellY, glyph.mapped ? kInk : kNoFontInk, cell);
    }
    return sheet;
}

}  // namespace glyphsmith
