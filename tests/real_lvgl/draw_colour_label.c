/*
 * Draws one line of text with a generated font in a real LVGL label (8 or 9),
 * black on white, on a memory display that keeps its colours, and writes the
 * picture as a PPM. It prints where LVGL put every letter's glyph, so a test
 * can compare each glyph's pixels with what the font should hold.
 *
 * usage: draw_colour_label TEXT_FILE OUTPUT.ppm
 *
 * Prints "font LINE_HEIGHT BASE_LINE", "label X1 Y1 X2 Y2" (inclusive screen
 * pixels), then one line per letter: "letter K U+XXXX X Y W H COLOUR", the
 * screen place of the glyph's top left pixel, its box, and whether the font
 * hands it out as a colour image (1) or as coverage (0); a letter the font
 * has no glyph for gets W and H of -1. Exit status 0, 1 on a failure to draw,
 * 2 for bad arguments.
 *
 * Build with -DFONT_OBJECT=name and link with the generated font,
 * memory_display.c, harness_input.c, tests/lvgl/bin_source.c and LVGL.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "harness_input.h"
#include "memory_display.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

#define MARGIN 8

static lv_obj_t *screen(void)
{
#if LVGL_VERSION_MAJOR >= 9
    return lv_screen_active();
#else
    return lv_scr_act();
#endif
}

static int is_colour(const lv_font_glyph_dsc_t *dsc)
{
#if LVGL_VERSION_MAJOR >= 9
    return dsc->format == LV_FONT_GLYPH_FORMAT_IMAGE;
#else
    return dsc->bpp == LV_IMGFONT_BPP;
#endif
}

static void print_letters(lv_obj_t *label, const char *text)
{
    lv_area_t area;
    size_t at = 0;
    int line_height = lv_font_get_line_height(&FONT_OBJECT);
    uint32_t k;
    lv_obj_get_coords(label, &area);
    for (k = 0; text[at] != '\0'; k++) {
        uint32_t letter = harness_next_letter(text, &at);
        lv_font_glyph_dsc_t dsc;
        lv_point_t pen;
        memset(&dsc, 0, sizeof dsc);
        lv_label_get_letter_pos(label, k, &pen);
        if (!lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, letter, 0)) {
            printf("letter %u U+%04X %d %d -1 -1 0\n", (unsigned)k, (unsigned)letter, (int)(area.x1 + pen.x),
                   (int)(area.y1 + pen.y));
            continue;
        }
        printf("letter %u U+%04X %d %d %d %d %d\n", (unsigned)k, (unsigned)letter, (int)(area.x1 + pen.x + dsc.ofs_x),
               (int)(area.y1 + pen.y + (line_height - FONT_OBJECT.base_line) - dsc.box_h - dsc.ofs_y),
               (int)dsc.box_w, (int)dsc.box_h, is_colour(&dsc));
    }
}

int main(int argc, char **argv)
{
    char *text;
    lv_obj_t *label;
    lv_point_t size;
    lv_area_t area;
    uint8_t *frame, *rgb;
    int width, height;

    if (argc != 3) {
        fprintf(stderr, "usage: draw_colour_label TEXT_FILE OUTPUT.ppm\n");
        return 2;
    }
    text = harness_load_text(NULL, argv[1]);
    if (text == NULL) {
        fprintf(stderr, "draw_colour_label: cannot read %s\n", argv[1]);
        return 1;
    }

    lv_init();
#if LVGL_VERSION_MAJOR >= 9
    lv_text_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#else
    lv_txt_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#endif
    width = size.x + 2 * MARGIN;
    height = size.y + 2 * MARGIN;
    frame = malloc((size_t)width * height);
    rgb = malloc((size_t)width * height * 3);
    if (frame == NULL || rgb == NULL || memory_display_create(width, height, frame) != 0) {
        fprintf(stderr, "draw_colour_label: cannot create a %dx%d display\n", width, height);
        return 1;
    }
    memory_display_keep_colour(rgb);

    lv_obj_set_style_bg_color(screen(), lv_color_white(), 0);
    lv_obj_set_style_bg_opa(screen(), LV_OPA_COVER, 0);
    label = lv_label_create(screen());
    lv_obj_set_style_text_font(label, &FONT_OBJECT, 0);
    lv_obj_set_style_text_color(label, lv_color_black(), 0);
    lv_label_set_text(label, text);
    lv_obj_set_pos(label, MARGIN, MARGIN);
    lv_obj_update_layout(screen());
    lv_refr_now(NULL);

    lv_obj_get_coords(label, &area);
    printf("font %d %d\n", (int)lv_font_get_line_height(&FONT_OBJECT), (int)FONT_OBJECT.base_line);
    printf("label %d %d %d %d\n", (int)area.x1, (int)area.y1, (int)area.x2, (int)area.y2);
    print_letters(label, text);

    if (memory_display_write_ppm(argv[2]) != 0) {
        fprintf(stderr, "draw_colour_label: cannot write %s\n", argv[2]);
        return 1;
    }
    free(text);
    return 0;
}
