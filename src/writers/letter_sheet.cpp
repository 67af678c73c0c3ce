#include "writers/letter_sheet.h"

#include <algorithm>
#include <cstdio>

#include "writers/packed_bits.h"
#include "writers/small_print.h"

namespace glyphsmith {

namespace {

constexpr int32_t kMargin = 4;
constexpr int32_t kCaptionScale = 2;
// The palette: black ink by coverage / 2 (index 0 is white: no ink), red
// ink by coverage / 4, then the cell lines, the labels and the caption.
constexpr uint8_t kRedInk = 128;
constexpr uint8_t kCellLine = 192;
constexpr uint8_t kLabelInk = 193;
constexpr uint8_t kCaptionInk = 194;
constexpr uint8_t kColours = 195;  // colour glyphs: 4 x 4 x 3 levels of red, green and blue over white
constexpr int32_t kRedLevels = 4, kGreenLevels = 4, kBlueLevels = 3;

std::vector<Rgb> sheetPalette() {
    std::vector<Rgb> palette(195);
    for (int i = 0; i < 128; ++i) {
        auto grey = static_cast<uint8_t>(255 - (i * 255 + 63) / 127);
        palette[size_t(i)] = {grey, grey, grey};
    }
    for (int i = 0; i < 64; ++i) {
        int coverage = (i * 255 + 31) / 63;
        palette[size_t(kRedInk + i)] = {static_cast<uint8_t>(255 - coverage * 45 / 255),
                                        static_cast<uint8_t>(255 - coverage), static_cast<uint8_t>(255 - coverage)};
    }
    palette[kCellLine] = {215, 215, 215};
    palette[kLabelInk] = {90, 90, 90};
    palette[kCaptionInk] = {0, 0, 0};
    palette.resize(kColours + kRedLevels * kGreenLevels * kBlueLevels);
    for (int32_t r = 0; r < kRedLevels; ++r)
        for (int32_t g = 0; g < kGreenLevels; ++g)
            for (int32_t b = 0; b < kBlueLevels; ++b)
                palette[size_t(kColours + (r * kGreenLevels + g) * kBlueLevels + b)] = {
                    static_cast<uint8_t>(r * 255 / (kRedLevels - 1)), static_cast<uint8_t>(g * 255 / (kGreenLevels - 1)),
                    static_cast<uint8_t>(b * 255 / (kBlueLevels - 1))};
    return palette;
}

// A colour glyph (straight BGRA pixels) over the white of its cell, each
// pixel the nearest colour of the palette's small colour cube.
void drawColourInCell(IndexedPicture& sheet, const PreviewFont& font, const PreviewGlyph& glyph, int32_t cellX,
                      int32_t cellY, int32_t cellWidth) {
    int32_t left = cellX + glyph.ofsX;
    int32_t top = cellY + (font.lineHeight - font.baseLine) - glyph.rows - glyph.ofsY;
    auto level = [](int32_t value, int32_t alpha, int32_t levels) {
        int32_t over = (value * alpha + 255 * (255 - alpha) + 127) / 255;
        return (over * (levels - 1) + 127) / 255;
    };
    for (int32_t y = std::max(0, cellY - top); y < std::min(glyph.rows, cellY + font.lineHeight - top); ++y)
        for (int32_t x = std::max(0, cellX - left); x < std::min(glyph.boxWidth, cellX + cellWidth - left); ++x) {
            const uint8_t* p = &glyph.bytes[(size_t(y) * size_t(glyph.boxWidth) + size_t(x)) * 4];
            if (p[3] == 0) continue;
            int32_t r = level(p[2], p[3], kRedLevels), g = level(p[1], p[3], kGreenLevels), b = level(p[0], p[3], kBlueLevels);
            sheet.row(top + y)[left + x] = static_cast<uint8_t>(kColours + (r * kGreenLevels + g) * kBlueLevels + b);
        }
}

// The palette indices of a font's stored values: indexOf each value alone,
// pixelsOf the pixels of each stored byte (its first pixel in its top bits);
// [1] for the letters a font had, [0] for those drawn red.
struct InkTables {
    int32_t bpp = 1;
    int32_t perByte = 8;
    uint8_t indexOf[2][256] = {};
    uint8_t pixelsOf[2][256][8] = {};

    explicit InkTables(int32_t depth) : bpp(depth), perByte(8 / depth) {
        const int32_t levels = 1 << bpp, scale = 255 / (levels - 1);
        for (int32_t v = 1; v < levels; ++v) {
            int32_t coverage = v * scale;
            indexOf[1][v] = static_cast<uint8_t>(std::max(1, coverage >> 1));
            indexOf[0][v] = static_cast<uint8_t>(kRedInk + std::max(1, coverage >> 2));
        }
        for (int mapped = 0; mapped < 2; ++mapped)
            for (int32_t byte = 0; byte < 256; ++byte)
                for (int32_t k = 0; k < perByte; ++k)
                    pixelsOf[mapped][byte][k] = indexOf[mapped][(byte >> (8 - bpp * (k + 1))) & (levels - 1)];
    }
};

// The glyph in its cell, as LVGL places it on the pen at the cell's left
// edge, the cell's line box its own; what falls outside the cell is left out.
void drawInCell(IndexedPicture& sheet, const PreviewFont& font, const InkTables& ink, const PreviewGlyph& glyph,
                int32_t cellX, int32_t cellY, int32_t cellWidth) {
    if (glyph.bytes.empty()) return;
    if (glyph.colour) return drawColourInCell(sheet, font, glyph, cellX, cellY, cellWidth);
    int32_t left = cellX + glyph.ofsX;
    int32_t top = cellY + (font.lineHeight - font.baseLine) - glyph.rows - glyph.ofsY;
    int32_t x1 = std::max(0, cellX - left), x2 = std::min(glyph.boxWidth, cellX + cellWidth - left);
    int32_t y1 = std::max(0, cellY - top), y2 = std::min(glyph.rows, cellY + font.lineHeight - top);
    const uint8_t* indexOf = ink.indexOf[glyph.mapped ? 1 : 0];
    const auto& pixelsOf = ink.pixelsOf[glyph.mapped ? 1 : 0];
    const int32_t bpp = ink.bpp, perByte = ink.perByte;
    const size_t rowBits = size_t(glyph.boxWidth) * size_t(bpp);
    // The cell is white where the glyph has no ink, so every pixel of it may be written.
    for (int32_t y = y1; y < y2; ++y) {
        uint8_t* row = sheet.row(top + y) + left;
        // One bit stream of rows of rowBits bits (as rendered, whole bytes at 2, 4 and 8 bpp; trimmed not always).
        const size_t bit = size_t(y) * rowBits + size_t(x1) * size_t(bpp);
        int32_t x = x1;
        if ((bit & 7) == 0)  // starting on a byte: a table look-up a byte
            for (const uint8_t* from = &glyph.bytes[bit >> 3]; x < x2; x += perByte, ++from)
                std::copy_n(pixelsOf[*from], std::min(perByte, x2 - x), row + x);
        for (size_t at = size_t(y) * size_t(glyph.boxWidth) + size_t(x); x < x2; ++x, ++at)
            row[x] = indexOf[pixelAt(glyph.bytes.data(), at, bpp)];
    }
}

// Each letter outside ASCII's printable ones becomes one '?'.
std::string printable(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: its letter is shown already
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return shown;
}

std::string codeText(uint32_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
    return text;
}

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

// The grid's lines within the pixel rows [top, bottom).
void drawGridLines(IndexedPicture& sheet, const SheetGrid& grid, int32_t top, int32_t bottom) {
    for (int32_t row = 0; row <= grid.rows; ++row) {
        int32_t y = grid.top + row * (grid.cellHeight + 1);
        if (y < top || y >= bottom) continue;
        for (int32_t x = grid.left; x < grid.left + grid.width(); ++x) sheet.set(x, y, kCellLine);
    }
    for (int32_t column = 0; column <= kSheetColumns; ++column) {
        int32_t x = grid.left + column * (grid.cellWidth + 1);
        for (int32_t y = std::max(grid.top, top); y < std::min(grid.top + grid.height(), bottom); ++y) sheet.set(x, y, kCellLine);
    }
}

int32_t captionWidth(const std::vector<std::string>& caption, int32_t scale) {
    int32_t width = 0;
    for (const std::string& line : caption) width = std::max(width, smallPrintWidth(printable(line), scale));
    return width;
}

constexpr int32_t captionLineHeight(int32_t scale) { return (kSmallPrintHeight + 2) * scale; }

}  // namespace

Sheet startSheet(const PreviewFont& font, const std::vector<std::string>& captionShape) {
    Sheet sheet;
    SheetGrid& grid = sheet.grid;
    grid = gridFor(font);
    grid.left = kMargin + grid.labelWidth;
    grid.top = kMargin;
    int32_t width = std::max(grid.left + grid.width(), kMargin + captionWidth(captionShape, 1)) + kMargin;
    sheet.captionTop = grid.top + grid.height() + kMargin;
    int32_t band = captionShape.empty() ? 0 : static_cast<int32_t>(captionShape.size()) * captionLineHeight(kCaptionScale) + kMargin;
    // Each part of the rows is made white where it is drawn, so that parts drawn side by side share that work.
    sheet.picture = IndexedPicture(width, sheet.captionTop + band, IndexedPicture::Unfilled());
    sheet.picture.palette = sheetPalette();
    return sheet;
}

Failure drawSheetRows(Sheet& sheet, const PreviewFont& font, int32_t first, int32_t last, const SheetBitmaps& bitmaps) {
    const SheetGrid& grid = sheet.grid;
    int32_t top = sheetRowTop(sheet, first), bottom = sheetRowTop(sheet, last);
    std::fill_n(sheet.picture.row(top), size_t(bottom - top) * size_t(sheet.picture.width), uint8_t(0));
    drawGridLines(sheet.picture, grid, top, bottom);
    size_t end = std::min(font.glyphs.size(), size_t(last) * kSheetColumns);
    const InkTables ink(font.bpp);
    PreviewGlyph read;  // a glyph whose bytes `bitmaps` gave, its buffer used again
    for (size_t i = size_t(first) * kSheetColumns; i < end; ++i) {
        const PreviewGlyph* glyph = &font.glyphs[i];
        if (glyph->bytes.empty() && bitmaps) {
            std::vector<uint8_t> bytes = std::move(read.bytes);
            read = *glyph;
            if (Failure why = bitmaps(i, bytes)) return why;
            read.bytes = std::move(bytes);
            glyph = &read;
        }
        int32_t row = static_cast<int32_t>(i / kSheetColumns), column = static_cast<int32_t>(i % kSheetColumns);
        int32_t cellX = grid.left + 1 + column * (grid.cellWidth + 1);
        int32_t cellY = grid.top + 1 + row * (grid.cellHeight + 1);
        if (column == 0) {
            int32_t labelY = cellY + (grid.cellHeight - kSmallPrintHeight * grid.labelScale) / 2;
            printSmall(sheet.picture, codeText(glyph->code), kMargin, labelY, grid.labelScale, kLabelInk);
        }
        drawInCell(sheet.picture, font, ink, *glyph, cellX, cellY, grid.cellWidth);
    }
    return {};
}

int32_t sheetRowTop(const Sheet& sheet, int32_t row) {
    if (row <= 0) return 0;
    if (row >= sheet.grid.rows) return sheet.captionTop;
    return sheet.grid.top + row * (sheet.grid.cellHeight + 1);
}

Sheet drawSheet(const PreviewFont& font, const std::vector<std::string>& captionShape) {
    Sheet sheet = startSheet(font, captionShape);
    drawSheetRows(sheet, font, 0, sheet.grid.rows);  // the font's glyphs have their bytes: nothing to fail
    printCaption(sheet, {});  // the band white
    return sheet;
}

void printCaption(Sheet& sheet, const std::vector<std::string>& caption) {
    IndexedPicture& picture = sheet.picture;
    std::fill(picture.pixels.begin() + ptrdiff_t(sheet.captionTop) * picture.width, picture.pixels.end(), uint8_t(0));
    // Twice as large where the sheet is wide enough.
    int32_t scale = kMargin + captionWidth(caption, kCaptionScale) + kMargin <= sheet.picture.width ? kCaptionScale : 1;
    for (size_t i = 0; i < caption.size(); ++i)
        printSmall(sheet.picture, printable(caption[i]), kMargin,
                   sheet.captionTop + static_cast<int32_t>(i) * captionLineHeight(scale), scale, kCaptionInk);
}

}  // namespace glyphsmith
