/*
 * label_frame: a label of Latin and Han letters drawn by real LVGL (8 or 9)
 * with the generated font FONT_OBJECT on a memory display (memory_display.c),
 * its picture written to frame.pgm in the current folder.
 *
 * The same source is built for the build machine against the build's LVGL
 * library and, cross-compiled with LVGL itself, for a Cortex-M4 under QEMU
 * (startup.c), where fopen and fwrite reach the host's files through
 * semihosting; the two pictures must be equal byte for byte. A binary-form
 * font reads its .bin from a copy linked into the program (flash_bin.c).
 *
 * Prints the display size, the letters of the text the font has no glyph
 * for, the dark pixels of the picture and the wrong reads of the .bin.
 * Exit status 0 when the picture is written, every letter has its glyph and
 * the .bin was read as it should; 1 otherwise.
 *
 * Build with -DFONT_OBJECT=name (the generated lv_font_t object); with
 * LABEL_TEXT defined (as a string) the label holds that text, and with -DGS_COLOUR_FRAME
 * the picture's colours are written to frame.ppm as well (for colour glyphs).
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "memory_display.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

/* The wrong reads of the .bin (flash_bin.c); 0 for a C-array font. */
unsigned long flash_bin_faults(void);

#ifdef LABEL_TEXT
static const char text[] = LABEL_TEXT;
#else
static const char text[] = "Glyphs 中文字 Ag, 你好世界 龙!";
#endif

static uint32_t next_letter(const char *s, size_t *at)
{
    unsigned char lead = (unsigned char)s[*at];
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4, k;
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (k = 1; k < length && s[*at + k] != '\0'; k++)
        code = code << 6 | ((unsigned char)s[*at + k] & 0x3Fu);
    *at += k;
    return code;
}

/* The letters other than the space that the font has no glyph for, each printed. */
static int missing_letters(void)
{
    size_t at = 0;
    int missing = 0;
    while (text[at] != '\0') {
        uint32_t letter = next_letter(text, &at);
        lv_font_glyph_dsc_t dsc;
        if (letter != ' ' && !lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, letter, 0)) {
            printf("missing U+%04lX\n", (unsigned long)letter);
            missing++;
        }
    }
    return missing;
}

static void plain_screen(lv_obj_t *screen)
{
    lv_obj_set_style_bg_color(screen, lv_color_white(), 0);
    lv_obj_set_style_bg_opa(screen, LV_OPA_COVER, 0);
#if LVGL_VERSION_MAJOR >= 9
    lv_obj_remove_flag(screen, LV_OBJ_FLAG_SCROLLABLE);
#else
    lv_obj_clear_flag(screen, LV_OBJ_FLAG_SCROLLABLE);
#endif
}

int main(void)
{
    lv_point_t size;
    int margin, width, height, missing;
    long dark = 0;
    uint8_t *frame;
#ifdef GS_COLOUR_FRAME
    uint8_t *colours;
#endif
    lv_obj_t *screen, *label;
    size_t i;

    lv_init();
#if LVGL_VERSION_MAJOR >= 9
    lv_text_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#else
    lv_txt_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#endif
    margin = lv_font_get_line_height(&FONT_OBJECT) / 2 + 4;
    width = size.x + 2 * margin;
    height = size.y + 2 * margin;
    frame = malloc((size_t)width * height);
    if (frame == NULL || memory_display_create(width, height, frame) != 0) {
        printf("cannot create a %dx%d display\n", width, height);
        return 1;
    }
    memset(frame, 0, (size_t)width * height);
#ifdef GS_COLOUR_FRAME
    colours = calloc((size_t)width * height, 3);
    if (colours == NULL) {
        printf("cannot keep the colours of a %dx%d display\n", width, height);
        return 1;
    }
    memory_display_keep_colour(colours);
#endif

#if LVGL_VERSION_MAJOR >= 9
    screen = lv_screen_active();
#else
    screen = lv_scr_act();
#endif
    plain_screen(screen);
    label = lv_label_create(screen);
    lv_obj_set_style_text_font(label, &FONT_OBJECT, 0);
    lv_obj_set_style_text_color(label, lv_color_black(), 0);
    lv_label_set_text(label, text);
    lv_obj_set_pos(label, margin, margin);
    lv_refr_now(NULL);

    for (i = 0; i < (size_t)width * height; i++)
        dark += frame[i] < 255;
    missing = missing_letters();
    printf("display %d %d\n", width, height);
    printf("missing %d\n", missing);
    printf("dark_pixels %ld\n", dark);
    printf("bin_faults %lu\n", flash_bin_faults());
    if (memory_display_write_pgm("frame.pgm") != 0) {
        printf("cannot write frame.pgm\n");
        return 1;
    }
#ifdef GS_COLOUR_FRAME
    if (memory_display_write_ppm("frame.ppm") != 0) {
        printf("cannot write frame.ppm\n");
        return 1;
    }
#endif
    return missing == 0 && flash_bin_faults() == 0 ? 0 : 1;
}
