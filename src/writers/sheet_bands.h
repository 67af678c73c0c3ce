#pragma once
#include <cstdint>

#include "base/failure.h"
#include "writers/letter_sheet.h"
#include "writers/png_file.h"
#include "writers/preview_font.h"

namespace glyphsmith {

// The sheet's letters are drawn and deflated in bands of this many rows of
// letters, each band on its own: any thread may make any band, the parts
// join into the picture's one stream in band order, and the picture's bytes
// are the same whatever the run's -j.
constexpr int32_t kSheetBandRows = 16;

int32_t sheetBandCount(const Sheet& sheet);

// Draws the letters of band `band` (its pixel rows cleared first) and
// deflates its pixel rows into `out`; running out of memory is a failure.
Failure drawAndDeflateBand(Sheet& sheet, const PreviewFont& font, int32_t band, const SheetBitmaps& bitmaps,
                           DeflatedRows& out);

}  // namespace glyphsmith
