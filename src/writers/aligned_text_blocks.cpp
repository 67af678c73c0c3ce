/*
 * Holds the C source fragments that a font with padded rows or aligned glyphs adds to its
 * generated file, and builds them once into a shared set. The names in braces are placeholders
 * that the writers fill in later. The fragments depend on each other in the generated file: the
 * row-size macro has to come before the glyph stride and the LVGL 8 copy, which both expand it.
 */
#include "writers/aligned_text_blocks.h"

#include "writers/text_template.h"

namespace glyphsmith {

namespace {

// The macro rounds a width up to a multiple of the stride: with a stride of 4, a box_w of 10 gives
// (10 + 3) / 4 * 4 = 12, and a stride of 1 leaves the width unchanged.
const char kRowBytesBlock[] = R"C(//8 bpp rows padded to {stride} bytes, each glyph at a {align}-byte boundary: LVGL 9.3 and later read the glyphs in place
#define __USER_FONT_ROW_BYTES(box_w) (((uint32_t)(box_w) + {stride}u - 1u) / {stride}u * {stride}u)

)C";

// LV_ATTRIBUTE_MEM_ALIGN follows lv_conf.h, not this font: the boundary is set here.
const char kAlignedBitmapArrayOpen[] = R"C(#ifndef __USER_FONT_BITMAP_ALIGN
#if defined(__GNUC__) || defined(__clang__) || defined(__CC_ARM)
#define __USER_FONT_BITMAP_ALIGN __attribute__((aligned({align})))
#elif defined(__IAR_SYSTEMS_ICC__)
#define __USER_FONT_BITMAP_ALIGN _Pragma("data_alignment={align}")
#elif defined(_MSC_VER)
#define __USER_FONT_BITMAP_ALIGN __declspec(align({align}))
#else
#error "glyph_bitmap must start at a {align}-byte boundary: define __USER_FONT_BITMAP_ALIGN for this compiler"
#endif
#endif
__USER_FONT_BITMAP_ALIGN static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {
)C";

const char kPaddingLine[] = "/* {count} bytes to the next boundary */\n";

// The text opens with a line break and ends without one, so it can be put in at the end of a line
// and takes no room when it is left out.
const char kFontDscStride[] = R"C(
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 3)
    .stride = {stride},
#endif)C";

const char kStaticBitmapField[] = R"C(
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 3)
    .static_bitmap = 1,
#endif)C";

const char kGlyphStride[] = "(uint16_t)__USER_FONT_ROW_BYTES(box_w)";

// The size check counts the last row without its padding: 3 rows of 10 bytes at a stride of 12
// need 2 * 12 + 10 = 34 bytes. A draw buffer that is too small gives NULL before anything is
// copied.
const char kLvgl9RowsBlock[] = R"C(/* box_h rows of box_w coverage bytes, row_bytes apart, copied into the rows of draw_buf. */
static const void * __user_font_copy_rows(const uint8_t * rows, uint32_t row_bytes, uint32_t box_w, uint32_t box_h,
                                          lv_draw_buf_t * draw_buf) {
    uint32_t stride, y;
    uint8_t * out;
    if(rows == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    stride = draw_buf->header.stride;
    if(stride < box_w || (box_h - 1u) * stride + box_w > draw_buf->data_size) return NULL;
    out = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        lv_memcpy(out, rows, box_w);
        rows += row_bytes;
        out += stride;
    }
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

)C";

// One static buffer serves every glyph, so the next call overwrites the rows returned before. With
// a width of 10 and padded rows of 12 bytes, row 1 is read at offset 12 and stored at offset 10.
const char kLvgl8RowsBlock[] = R"C(//LVGL 8 reads a glyph's rows packed: they are copied here without their padding, {largest_bitmap} bytes for the largest glyph
static uint8_t __user_font_rows_lvgl8[{buffer_bytes}];

static const uint8_t * __user_font_unpad_lvgl8(const uint8_t * rows, uint32_t box_w, uint32_t box_h) {
    uint32_t y;
    if(box_w * box_h > sizeof(__user_font_rows_lvgl8)) return NULL;
    for(y = 0; y < box_h; y++) lv_memcpy(&__user_font_rows_lvgl8[y * box_w], &rows[y * __USER_FONT_ROW_BYTES(box_w)], box_w);
    return __user_font_rows_lvgl8;
}

)C";

AlignedTextBlocks buildAlignedTextBlocks() {
    AlignedTextBlocks b;
    // Every text reports into the same failure string, so one check of it covers the whole set.
    auto generatedText = [&b](std::initializer_list<std::string_view> parts) { return joinedText(parts, b.failure); };
    b.RowBytesBlock = generatedText({kRowBytesBlock});
    b.AlignedBitmapArrayOpen = generatedText({kAlignedBitmapArrayOpen});
    b.PaddingLine = generatedText({kPaddingLine});
    b.FontDscStride = generatedText({kFontDscStride});
    b.StaticBitmapField = generatedText({kStaticBitmapField});
    b.GlyphStride = generatedText({kGlyphStride});
    b.Lvgl9RowsBlock = generatedText({kLvgl9RowsBlock});
    b.Lvgl8RowsBlock = generatedText({kLvgl8RowsBlock});
    return b;
}

}  // namespace

const AlignedTextBlocks& alignedTextBlocks() {
    static const AlignedTextBlocks blocks = buildAlignedTextBlocks();
    return blocks;
}

}  // namespace glyphsmith
