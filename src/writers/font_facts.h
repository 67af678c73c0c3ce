#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/font_marks.h"
#include "render/kern_pair.h"
#include "writers/colour_glyphs.h"
#include "writers/line_box.h"

namespace glyphsmith {

enum class OutputForm : int32_t { Array = 0, External = 1, LvglBinary = 2 };
enum class BinLevel : int32_t { Level0 = 0, Level1 = 1 };

// What a writer knows of the font besides its letters and glyphs.
struct FontFacts {
    std::vector<std::string> fontNames;  // the main font first, then the fallbacks that gave letters
    std::string objectName;              // the lv_font_t object
    int32_t size = 24;
    int32_t bpp = 4;
    LineBox lineBox;                     // where the walk starts; it grows to fit every letter
    int32_t cacheEntries = 0;            // level 0's descriptor cache
    bool compress = false;               // each glyph's bitmap compressed on its own, unpacked by the generated code
    bool trim = false;                   // each glyph stored without its empty edges in every form (compressed forms and --binfont always)
    std::string readFunction;             // -b: the firmware's read of the .bin the stub calls; empty: the user fills the stub in
    std::vector<KernPair> kerning;       // the main font's pairs, sorted; empty: the font kerns nothing
    int32_t rowStride = 1;               // C array, 8 bpp: each row padded to a multiple of this many bytes
    int32_t bitmapAlign = 1;             // C array, 8 bpp: each glyph's bitmap at a multiple of this many bytes
    ColourFormat colourFormat = ColourFormat::Argb8888;  // how the C array stores colour glyphs
    FontMarks marks;                     // the main font's cap and x heights and underline at the size
    std::string lvFallback;              // the lv_font_t LVGL looks in at run time for letters the font lacks; empty: none
};

// The C array laid out for LVGL 9.3 and later to read the glyphs in place.
inline bool alignedGlyphs(const FontFacts& facts) { return facts.rowStride > 1 || facts.bitmapAlign > 1; }

}  // namespace glyphsmith
