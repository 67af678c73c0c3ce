/*
 * Splits a letter sheet into bands of kSheetBandRows letter rows and turns one band at a time into
 * deflated pixel rows. Letter rows are mapped to pixel rows through sheetRowTop, after the band
 * has been drawn into the sheet's shared picture.
 */
#include "writers/sheet_bands.h"

#include <algorithm>
#include <new>

namespace glyphsmith {

// Rounds up, so 17 rows give (17 + 15) / 16 = 2 bands; a sheet without rows still has one.
int32_t sheetBandCount(const Sheet& sheet) {
    return std::max(1, (sheet.grid.rows + kSheetBandRows - 1) / kSheetBandRows);
}

Failure drawAndDeflateBand(Sheet& sheet, const PreviewFont& font, int32_t band, const SheetBitmaps& bitmaps,
                           DeflatedRows& out) {
    try {
        int32_t first = band * kSheetBandRows, last = std::min(sheet.grid.rows, first + kSheetBandRows);
        if (Failure why = drawSheetRows(sheet, font, first, last, bitmaps)) return why;
        // The bottom is the top of the row after the band, so neighbouring bands meet without gap
        // or overlap.
        int32_t top = sheetRowTop(sheet, first), bottom = sheetRowTop(sheet, last);
        IndexedPicture& picture = sheet.picture;
        deflateRows(picture.row(top), size_t(picture.width), bottom - top, false, out);
    } catch (const std::bad_alloc&) {  // this runs on threads, which nothing may leave
        return "out of memory while drawing the sheet";
    }
    return {};
}

}  // namespace glyphsmith
