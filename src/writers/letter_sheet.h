#pragma once
#include <string>
#include <vector>

#include "writers/picture.h"
#include "writers/preview_font.h"

namespace glyphsmith {

// Letters a row of the sheet holds.
constexpr int32_t kSheetColumns = 16;

// Every letter of the font in code order, each in a line box of its own in
// a grid of kSheetColumns a row, drawn as LVGL draws a one-letter label; each
// row labelled with the code of its first letter, the letters no font had
// in red; the caption's lines (ASCII; anything else is shown as '?') above.
Picture drawSheet(const PreviewFont& font, const std::vector<std::string>& caption);

}  // namespace glyphsmith
