/*
 * Holds the fixed C text that a generated font carries for its colour glyphs, with fields in
 * braces that are filled in later. The pieces build on one another: the pixel array comes first,
 * the image descriptors point into it, and the lookups use the descriptors and the sorted letter
 * list. A binary search gives a letter's place in that list, and the same place picks the image,
 * so letters and images must be in one order. The generated descriptor lookup first runs the
 * font's own lookup, then marks a colour letter's glyph as an image. Preprocessor tests choose
 * between the LVGL 8 and 9 variants when the font is compiled.
 */
#include "writers/colour_text_blocks.h"

namespace glyphsmith {

namespace {

// The colour images' pixels, at a boundary LVGL's halfword reads of RGB565 take.
const char kPixelsOpen[] = R"C(//the colour glyphs' pixels, each image at a {align}-byte boundary
#ifndef __USER_FONT_COLOUR_ALIGN
#if defined(__GNUC__) || defined(__clang__) || defined(__CC_ARM)
#define __USER_FONT_COLOUR_ALIGN __attribute__((aligned({align})))
#elif defined(__IAR_SYSTEMS_ICC__)
#define __USER_FONT_COLOUR_ALIGN _Pragma("data_alignment={align}")
#elif defined(_MSC_VER)
#define __USER_FONT_COLOUR_ALIGN __declspec(align({align}))
#else
#error "the colour glyphs' pixels must start at a {align}-byte boundary: define __USER_FONT_COLOUR_ALIGN for this compiler"
#endif
#endif
__USER_FONT_COLOUR_ALIGN static LV_ATTRIBUTE_LARGE_CONST const uint8_t __user_font_colour_pixels[] = {
)C";

// Each colour glyph is an image in LVGL's own descriptor, its pixels in __user_font_colour_pixels[].
const char kImagesBlock[] = R"C(//colour glyphs: {count}, stored as {format} ({bytes} bytes); LVGL draws each as an image in its own colours
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 5)
#elif LVGL_VERSION_MAJOR == 9 && !LV_USE_IMGFONT
#error "this font has colour glyphs, which LVGL 9 before 9.5 draws only with LV_USE_IMGFONT 1 in lv_conf.h"
#elif LVGL_VERSION_MAJOR < 9 && !LV_USE_IMGFONT
#error "this font has colour glyphs, which LVGL 8 draws only with LV_USE_IMGFONT 1 in lv_conf.h"
#endif
#if LVGL_VERSION_MAJOR >= 9
static const lv_image_dsc_t __user_font_colour_images[{count}] = {
{lvgl9_images}};
#else
{lvgl8_depth_check}static const lv_img_dsc_t __user_font_colour_images[{count}] = {
{lvgl8_images}};
#endif

//the letters drawn in colour, sorted; a letter's image is at its place here
static const uint32_t __user_font_colour_letters[{count}] = {{letters}};

)C";

// One row of the LVGL 9 image table; the rows are joined into lvgl9_images, so each must end with
// its own comma and newline. The index counts bytes in the pixel array, not images or pixels: with
// a 4-byte boundary, 30 bytes of pixels at index 0 put the next image at index 32.
const char kLvgl9Image[] =
    "    {.header = {.magic = LV_IMAGE_HEADER_MAGIC, .cf = {lvgl9_format}, .w = {width}, .h = {height}, "
    ".stride = {stride}}, .data_size = {data_size}, .data = &__user_font_colour_pixels[{index}]},/*U+{code}*/\n";

// The LVGL 8 row for the same glyph. Its header has no magic or stride member, so the width alone
// tells LVGL how long a row of pixels is.
const char kLvgl8Image[] =
    "    {.header = {.cf = {lvgl8_format}, .w = {width}, .h = {height}}, .data_size = {data_size}, "
    ".data = &__user_font_colour_pixels[{index}]},/*U+{code}*/\n";

// LVGL 8 takes an image's colour as its own lv_color_t: the stored pixels fit one colour depth only.
const char kArgb8888DepthCheck[] = R"C(#if LV_COLOR_DEPTH != 32
#error "this font's colour glyphs are ARGB8888, which LVGL 8 draws at LV_COLOR_DEPTH 32 only; for 16-bit colour write the font with --color-format rgb565a8"
#endif
)C";

// Swapped 16-bit colour is refused too, because the stored halfwords would be read with their
// bytes exchanged. The check fills lvgl8_depth_check inside the branch for LVGL 8, so an LVGL 9
// build isn't held to it. Its closing newline matters: the table's declaration follows directly
// and must not land on the #endif line.
const char kRgb565A8DepthCheck[] = R"C(#if LV_COLOR_DEPTH != 16 || LV_COLOR_16_SWAP
#error "this font's colour glyphs are RGB565 with an alpha plane, which LVGL 8 draws at LV_COLOR_DEPTH 16 without LV_COLOR_16_SWAP only; for 32-bit colour write the font without --color-format rgb565a8"
#endif
)C";

// The lookups of the letters stand; these turn a colour letter's glyph into its image.
const char kLookupBlock[] = R"C(static int32_t __user_font_colour_index(uint32_t letter) {
    uint32_t low = 0, high = {count};
    while(low < high) {
        uint32_t mid = low + (high - low) / 2;
        if(__user_font_colour_letters[mid] < letter) low = mid + 1;
        else high = mid;
    }
    return low < {count} && __user_font_colour_letters[low] == letter ? (int32_t)low : -1;
}

#if LVGL_VERSION_MAJOR >= 9
static const void * __user_font_get_colour_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    if(g_dsc->format == LV_FONT_GLYPH_FORMAT_IMAGE) return g_dsc->gid.src;
    return __user_font_get_bitmap(g_dsc, draw_buf);
}

static bool __user_font_get_colour_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    int32_t image;
    if(!{glyph_dsc}(font, dsc_out, unicode_letter, unicode_letter_next)) return false;
    image = __user_font_colour_index(unicode_letter);
    if(image >= 0) {
        dsc_out->format = LV_FONT_GLYPH_FORMAT_IMAGE;
        dsc_out->gid.src = &__user_font_colour_images[image];
    }
    return true;
}
#else
static const uint8_t * __user_font_get_colour_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    int32_t image = __user_font_colour_index(unicode_letter);
    if(image >= 0) return (const uint8_t *)&__user_font_colour_images[image];
    return __user_font_get_bitmap(font, unicode_letter);
}

static bool __user_font_get_colour_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    if(!{glyph_dsc}(font, dsc_out, unicode_letter, unicode_letter_next)) return false;
    if(__user_font_colour_index(unicode_letter) >= 0) dsc_out->bpp = LV_IMGFONT_BPP;
    return true;
}
#endif

)C";

}  // namespace

const ColourTextBlocks& colourTextBlocks() {
    // Filled by position, so the order here must follow the members of ColourTextBlocks; as they
    // are all strings, two swapped entries would still compile. Built on the first call and then
    // shared, so the returned reference stays valid until the program exits.
    static const ColourTextBlocks blocks{kPixelsOpen,         kImagesBlock,        kLvgl9Image,         kLvgl8Image,
                                         kArgb8888DepthCheck, kRgb565A8DepthCheck, kLookupBlock};
    return blocks;
}

}  // namespace glyphsmith
