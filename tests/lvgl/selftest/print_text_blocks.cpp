// Prints every fixed text of the generated sources as JSON, name to the hex of
// its exact bytes, so the harness self-test builds its fonts from the same
// texts as glyphsmith instead of a copy of its own.
#include <cstdio>
#include <string>
#include <vector>

#include "writers/c_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"

using namespace glyphsmith;

namespace {

// JSON allows no comma after the final member, hence the flag for the last block. The name is
// printed unescaped and must need no JSON escaping. Reading the bytes as unsigned char keeps each
// at two digits; a negative char would be widened and print as ffffffe4 instead of e4.
void printBlock(const char* name, const std::string& bytes, bool last = false) {
    std::printf("  \"%s\": \"", name);
    for (unsigned char byte : bytes) std::printf("%02x", byte);
    std::printf("\"%s\n", last ? "" : ",");
}

// make_font.py fills the texts with Python's %: the holes become conversions.
std::string asPrintf(const std::string& text, const std::vector<TextField>& conversions) {
    // Percent signs of the text are doubled before the holes are filled: "50%" becomes "50%%",
    // which Python's % turns back into "50%". Filling first would double the signs of the
    // conversions too and leave them as plain text.
    std::string escaped;
    for (char c : text) escaped += c == '%' ? std::string("%%") : std::string(1, c);
    return fillText(escaped, conversions);
}

}  // namespace

// Prints one JSON object, a member per block. Blocks that go through asPrintf are format strings;
// the others keep their percent signs single and are to be used as they stand.
int main() {
    const CTextBlocks& b = cTextBlocks();
    const Lvgl9TextBlocks& v = lvgl9TextBlocks();
    std::printf("{\n");
    printBlock("IncludeBlock", b.IncludeBlock);
    printBlock("BitmapArrayOpen", b.BitmapArrayOpen);
    printBlock("GlyphDscOpen", b.GlyphDscOpen);
    printBlock("Level1GlyphDscOpen", b.Level1GlyphDscOpen);
    printBlock("GlyphDscRow", asPrintf(b.GlyphDscRow, {{"bitmap_index", "%d"}, {"adv_w", "%d"}, {"box_h", "%d"}, {"box_w", "%d"}, {"ofs_x", "%d"}, {"ofs_y", "%d"}, {"label", "%s"}}));
    printBlock("UnicodeListOpen", b.UnicodeListOpen);
    // A code is padded to four hex digits, so 0x41 comes out as 0041.
    printBlock("UnicodeListRow", asPrintf(b.UnicodeListRow, {{"code", "%04x"}, {"label", "%s"}}));
    printBlock("CloseBlock", b.CloseBlock);
    printBlock("CmapsBlock", asPrintf(b.CmapsBlock, {{"first_letter", "%04x"}, {"last_letter", "%04x"}, {"letter_count", "%d"}}));
    printBlock("CacheBlock", b.CacheBlock);
    // Only the depth stays open here. The other holes get fixed text, which settles a font without
    // kerning and with an empty stride field.
    printBlock("FontDscBlock", asPrintf(b.FontDscBlock, {{"glyph_dsc", "glyph_dsc"}, {"bpp", "%d"}, {"stride_field", ""}, {"kern_scale", "0"}, {"kern_dsc", "NULL"}, {"kern_classes", "0"}}));
    printBlock("ArrayLookupBlock", b.ArrayLookupBlock);
    // Holes given an empty string vanish from the text, so these optional fields are absent from
    // the self-test's fonts and need no argument when the block is formatted.
    printBlock("ArrayFontObjectBlock", asPrintf(b.ArrayFontObjectBlock, {{"font_name", "%s"}, {"size", "%d"}, {"object_name", "%s"}, {"get_glyph_bitmap", "__user_font_get_bitmap"}, {"get_glyph_dsc", "__user_font_get_glyph_dsc"}, {"line_height", "%d"}, {"base_line", "%d"}, {"static_bitmap_field", ""}, {"marks_fields", ""}, {"fallback_field", ""}}));
    printBlock("Level0TypesBlock", b.Level0TypesBlock);
    printBlock("Level1TypesBlock", b.Level1TypesBlock);
    printBlock("BinHeaderBlock", asPrintf(b.BinHeaderBlock, {{"first_letter", "%04x"}, {"last_letter", "%04x"}, {"bpp", "%d"}}));
    printBlock("BinFontObjectBlock", asPrintf(b.BinFontObjectBlock, {{"font_name", "%s"}, {"size", "%d"}, {"level", "%d"}, {"object_name", "%s"}, {"get_glyph_dsc", "__user_font_get_glyph_dsc"}, {"line_height", "%d"}, {"base_line", "%d"}, {"marks_fields", ""}, {"fallback_field", ""}}));
    printBlock("Level0DataBlock", asPrintf(b.Level0DataBlock, {{"buffer_bytes", "%d"}}));
    printBlock("Level0CacheSizeBlock", asPrintf(b.Level0CacheSizeBlock, {{"entries", "%d"}, {"ram_bytes", "%d"}}));
    printBlock("Level0LimitsBlock",
               asPrintf(b.Level0LimitsBlock, {{"bin_bytes", "%d"}, {"first_record", "%d"}, {"buffer_bytes", "%d"}}));
    printBlock("Level0CacheBlock", b.Level0CacheBlock);
    printBlock("Level0LookupBlock", b.Level0LookupBlock);
    printBlock("Level1DataBlock", asPrintf(b.Level1DataBlock, {{"buffer_bytes", "%d"}}));
    printBlock("Level1LookupBlock", b.Level1LookupBlock);
    printBlock("Lvgl9BranchOpen", v.BranchOpen);
    printBlock("Lvgl9BranchElse", v.BranchElse);
    printBlock("Lvgl9BranchClose", v.BranchClose);
    // Filled directly instead of through asPrintf: its one hole gets a final value, no conversion
    // is left, and so percent signs must not be doubled.
    printBlock("Lvgl9GlyphHelpersBlock", fillText(v.GlyphHelpersBlock, {{"glyph_stride", "0"}}));  // the plain fonts' texts
    printBlock("Lvgl9ArrayLookupBlock", v.ArrayLookupBlock);
    printBlock("Lvgl9Level0LookupBlock", v.Level0LookupBlock);
    // Carries the last flag; a block added after this one must take the flag over, or the output
    // stops being valid JSON.
    printBlock("Lvgl9Level1LookupBlock", v.Level1LookupBlock, true);
    std::printf("}\n");
    return 0;
}
