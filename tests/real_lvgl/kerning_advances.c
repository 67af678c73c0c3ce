/*
 * kerning_advances: checks a kerned generated font in a real LVGL (8 or 9)
 * against HarfBuzz's kerning of the font it was generated from.
 *
 * usage: kerning_advances [-b FONT.bin] FONT_FILE PIXEL_SIZE TEXT_FILE
 *
 * For every adjacent pair (a, b) of the line, the advance LVGL gets for a
 * with b next minus the advance with no letter next must equal HarfBuzz's
 * kerning of "ab" (the first glyph's advance with `kern` on minus with it
 * off, rounded to pixels) within 1 pixel. Then the line is laid out in an
 * LVGL label: each letter's pen (lv_label_get_letter_pos) must be within
 * 1 pixel of where HarfBuzz's shaping of the whole line with `kern` on puts
 * it (hinted advances, the pen rounded to pixels).
 *
 * Output: "pair K U+XXXX U+YYYY lvgl L harfbuzz H" and "letter K pen P
 * harfbuzz H" lines, then "pairs N, M off; letters N', M' off". Exit status
 * 0 when nothing is off, 1 when something is, 2 for bad arguments, 3 when a
 * .bin read was wrong.
 *
 * Build with -DFONT_OBJECT=name and link with the generated font,
 * memory_display.c, harness_input.c, tests/lvgl/bin_source.c, LVGL,
 * FreeType and HarfBuzz.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "lvgl.h"
#include "../lvgl/bin_source.h"
#include "harness_input.h"
#include "memory_display.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

#define MAX_LETTERS 256

static void shape(hb_font_t *shaper, const uint32_t *codes, int count, int kern, hb_buffer_t *buffer)
{
    hb_feature_t features[2] = {{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                                {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
    features[0].value = (uint32_t)kern;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, codes, count, 0, count);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_shape(shaper, buffer, features, 2);
}

static int advance_of(const uint32_t letter, uint32_t next)
{
    lv_font_glyph_dsc_t dsc;
    memset(&dsc, 0, sizeof dsc);
    if (!lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, letter, next))
        return -1000;
    return (int)dsc.adv_w;
}

int main(int argc, char **argv)
{
    static uint32_t codes[MAX_LETTERS];
    const char *bin_path = NULL, *positional[3];
    int count = 0, given = 0, pairs_off = 0, letters_off = 0, i;
    size_t at = 0;
    char *text;
    uint8_t *bin = NULL, *frame;
    FT_Library library;
    FT_Face face;
    hb_font_t *shaper;
    hb_buffer_t *buffer;
    const hb_glyph_position_t *positions;
    lv_obj_t *label;
    long pen = 0;

    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-b") == 0 && i + 1 < argc)
            bin_path = argv[++i];
        else if (given < 3)
            positional[given++] = argv[i];
        else
            return 2;
    }
    if (given != 3)
        return 2;
    text = harness_load_text(NULL, positional[2]);
    if (text == NULL)
        return 2;
    while (text[at] != '\0' && text[at] != '\n' && count < MAX_LETTERS)
        codes[count++] = harness_next_letter(text, &at);
    text[at] = '\0';
    if (bin_path != NULL && (bin = harness_load_bin(bin_path, "kerning_advances")) == NULL)
        return 2;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, positional[0], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)atoi(positional[1])) != 0) {
        fprintf(stderr, "kerning_advances: FreeType cannot open %s\n", positional[0]);
        return 2;
    }
    shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT); /* hinted advances, as glyphsmith's --metrics font */
    buffer = hb_buffer_create();

    lv_init();
    for (i = 0; i + 1 < count; i++) {
        int lvgl = advance_of(codes[i], codes[i + 1]) - advance_of(codes[i], 0);
        int kerned, plain, harfbuzz;
        shape(shaper, codes + i, 2, 1, buffer);
        kerned = hb_buffer_get_glyph_positions(buffer, NULL)[0].x_advance;
        shape(shaper, codes + i, 2, 0, buffer);
        plain = hb_buffer_get_glyph_positions(buffer, NULL)[0].x_advance;
        harfbuzz = (int)lround((kerned - plain) / 64.0);
        printf("pair %d U+%04X U+%04X lvgl %d harfbuzz %d\n", i, (unsigned)codes[i], (unsigned)codes[i + 1], lvgl,
               harfbuzz);
        if (abs(lvgl - harfbuzz) > 1)
            pairs_off++;
    }

    frame = malloc((size_t)2000 * 100);
    if (frame == NULL || memory_display_create(2000, 100, frame) != 0)
        return 1;
#if LVGL_VERSION_MAJOR >= 9
    label = lv_label_create(lv_screen_active());
#else
    label = lv_label_create(lv_scr_act());
#endif
    lv_obj_set_style_text_font(label, &FONT_OBJECT, 0);
    lv_obj_set_width(label, 1900);
    lv_label_set_text(label, text);
    lv_refr_now(NULL);
    shape(shaper, codes, count, 1, buffer);
    if ((int)hb_buffer_get_length(buffer) != count) {
        fprintf(stderr, "kerning_advances: HarfBuzz did not keep one glyph per letter\n");
        return 1;
    }
    positions = hb_buffer_get_glyph_positions(buffer, NULL);
    for (i = 0; i < count; i++) {
        lv_point_t pos;
        int harfbuzz = (int)lround(pen / 64.0);
        lv_label_get_letter_pos(label, (uint32_t)i, &pos);
        printf("letter %d pen %d harfbuzz %d\n", i, (int)pos.x, harfbuzz);
        if (abs((int)pos.x - harfbuzz) > 1)
            letters_off++;
        pen += positions[i].x_advance;
    }
    printf("pairs %d, %d off; letters %d, %d off\n", count - 1, pairs_off, count, letters_off);
    hb_buffer_destroy(buffer);
    hb_font_destroy(shaper);
    FT_Done_FreeType(library);
    free(bin);
    free(text);  /* the label keeps its own copy */
    if (harness_bin_faults() > 0)
        return 3;
    return pairs_off == 0 && letters_off == 0 ? 0 : 1;
}
