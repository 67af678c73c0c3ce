/*
 * What one label costs a device that keeps its font in external flash: draws
 * a line of text once with a binary-form font in real LVGL (8 or 9) on a
 * memory display and counts the font's reads of its .bin, the calls to
 * __user_font_getdata a device answers with a flash command each.
 *
 * Counted: every read from the label's creation (lv_label_create, setting its
 * text, then its font, so LVGL measures the text with this font once there)
 * to the end of the first lv_refr_now, which lays the label out and draws it.
 * lv_init and the display come before and read nothing of the font.
 *
 * The display is wide enough for the whole text on one line (a letter per
 * line height plus a margin each side); the label keeps LVGL's default width
 * (its content) on the bare screen, and the program fails when it wraps.
 *
 * A drawn letter is one that LVGL asked for its bitmap while drawing (LVGL
 * asks for no bitmap of a blank such as a space) and whose bitmap has at
 * least one inked pixel. Its bitmap bytes are those its descriptor stands for
 * in the .bin: box_w * box_h * bpp bits rounded up to whole bytes.
 *
 * usage: device_cost (-t TEXT | -f TEXT_FILE) -b FONT.bin
 *
 * Prints one figure per line: lvgl, text_letters (code points of the text),
 * bitmap_calls, drawn_letters, bitmap_bytes (of the drawn letters), reads,
 * read_bytes, label (x1 y1 x2 y2), lines, ink (sum of 255 - grey over the
 * display), bin_faults. Exit status 0, 1 on a failure to draw or a wrapped
 * label, 2 for bad arguments, 3 when the font read its .bin wrongly.
 *
 * Build with -DFONT_OBJECT=name (the generated lv_font_t object, its stub
 * prepared by tests/lvgl/prepare_bin_stub.sh) and link with the stub,
 * tests/real_lvgl/memory_display.c, tests/real_lvgl/harness_input.c,
 * tests/lvgl/bin_source.c and LVGL
 * (tests/real_lvgl/build_with_lvgl.sh does).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "../tests/lvgl/bin_source.h"
#include "../tests/real_lvgl/harness_input.h"
#include "../tests/real_lvgl/memory_display.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

/* FONT_OBJECT with its bitmap function wrapped to note every letter drawn. */
static lv_font_t counted_font;

static long bitmap_calls, drawn_letters, bitmap_bytes;

static long packed_bytes(long box_w, long box_h, long bpp)
{
    return (box_w * box_h * bpp + 7) / 8;
}

static int any_nonzero(const uint8_t *bytes, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (bytes[i] != 0)
            return 1;
    return 0;
}

#if LVGL_VERSION_MAJOR >= 9

static int bpp_of(uint8_t format)
{
    switch (format) {
    case LV_FONT_GLYPH_FORMAT_A1: return 1;
    case LV_FONT_GLYPH_FORMAT_A2: return 2;
    case LV_FONT_GLYPH_FORMAT_A4: return 4;
    default: return 8;
    }
}

/* The descriptor holds the box, so the figures come without a read of ours. */
static const void *counting_bitmap(lv_font_glyph_dsc_t *g_dsc, lv_draw_buf_t *draw_buf)
{
    const lv_draw_buf_t *got = FONT_OBJECT.get_glyph_bitmap(g_dsc, draw_buf);
    int inked = 0;
    bitmap_calls++;
    if (got != NULL) {
        for (uint32_t y = 0; y < g_dsc->box_h && !inked; y++)
            inked = any_nonzero(got->data + (size_t)y * got->header.stride, g_dsc->box_w);
    }
    if (inked) {
        drawn_letters++;
        bitmap_bytes += packed_bytes(g_dsc->box_w, g_dsc->box_h, bpp_of(g_dsc->format));
    }
    return got;
}

static void tally_drawn_letters(void)
{
}

#else

/* LVGL 8 hands over only the letter: the letters are noted here and looked
 * up once the counting is over. */
static uint32_t *asked_letters;
static size_t asked_capacity;

static const uint8_t *counting_bitmap(const lv_font_t *asked_font, uint32_t letter)
{
    (void)asked_font;
    if ((size_t)bitmap_calls == asked_capacity) {
        asked_capacity = asked_capacity * 2 + 64;
        asked_letters = realloc(asked_letters, asked_capacity * sizeof *asked_letters);
        if (asked_letters == NULL)
            abort();
    }
    asked_letters[bitmap_calls++] = letter;
    return FONT_OBJECT.get_glyph_bitmap(&FONT_OBJECT, letter);
}

static void tally_drawn_letters(void)
{
    for (long i = 0; i < bitmap_calls; i++) {
        lv_font_glyph_dsc_t g;
        const uint8_t *bits;
        long bytes;
        if (!lv_font_get_glyph_dsc(&FONT_OBJECT, &g, asked_letters[i], 0))
            continue;
        bytes = packed_bytes(g.box_w, g.box_h, g.bpp);
        bits = lv_font_get_glyph_bitmap(&FONT_OBJECT, asked_letters[i]);
        if (bits != NULL && any_nonzero(bits, (size_t)bytes)) {
            drawn_letters++;
            bitmap_bytes += bytes;
        }
    }
}

#endif

static lv_obj_t *active_screen(void)
{
#if LVGL_VERSION_MAJOR >= 9
    return lv_screen_active();
#else
    return lv_scr_act();
#endif
}

static long long ink_of(const uint8_t *frame, size_t pixels)
{
    long long sum = 0;
    for (size_t i = 0; i < pixels; i++)
        sum += 255 - frame[i];
    return sum;
}

static int usage(void)
{
    fprintf(stderr, "usage: device_cost (-t TEXT | -f TEXT_FILE) -b FONT.bin\n");
    return 2;
}

int main(int argc, char **argv)
{
    const char *text_arg = NULL, *text_file = NULL, *bin_path = NULL;
    char *text;
    uint8_t *bin, *frame;
    int line_height, margin = 8, screen_w, screen_h, lines, i;
    struct bin_read before, after;
    lv_obj_t *label;
    lv_area_t label_area;

    for (i = 1; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (strcmp(argv[i], "-t") == 0) text_arg = argv[i + 1];
        else if (strcmp(argv[i], "-f") == 0) text_file = argv[i + 1];
        else if (strcmp(argv[i], "-b") == 0) bin_path = argv[i + 1];
        else return usage();
    }
    if (i != argc || (text_arg == NULL) == (text_file == NULL) || bin_path == NULL)
        return usage();

    text = harness_load_text(text_arg, text_file);
    if (text == NULL) {
        fprintf(stderr, "device_cost: cannot read %s\n", text_file);
        return 1;
    }
    bin = harness_load_bin(bin_path, "device_cost");
    if (bin == NULL) {
        fprintf(stderr, "device_cost: cannot read %s\n", bin_path);
        return 1;
    }

    counted_font = FONT_OBJECT;
    counted_font.get_glyph_bitmap = counting_bitmap;

    lv_init();
    /* Sized without asking the font for a glyph, so nothing is read or cached yet. */
    line_height = lv_font_get_line_height(&FONT_OBJECT);
    screen_w = (int)harness_letter_count(text) * line_height + 2 * margin;
    screen_h = line_height + 2 * margin;
    frame = malloc((size_t)screen_w * screen_h);
    if (frame == NULL || memory_display_create(screen_w, screen_h, frame) != 0) {
        fprintf(stderr, "device_cost: cannot create a %dx%d display\n", screen_w, screen_h);
        return 1;
    }
    memset(frame, 0, (size_t)screen_w * screen_h);

    before = bin_source_last_read();
    label = lv_label_create(active_screen());
    lv_label_set_text(label, text);
    lv_obj_set_style_text_font(label, &counted_font, 0);
    lv_obj_set_style_text_color(label, lv_color_black(), 0);
    lv_obj_set_pos(label, margin, margin);
    lv_refr_now(NULL);
    after = bin_source_last_read();

    tally_drawn_letters();
    lv_obj_get_coords(label, &label_area);
    lines = (int)(lv_area_get_height(&label_area) / line_height);

    printf("lvgl %d.%d.%d\n", LVGL_VERSION_MAJOR, LVGL_VERSION_MINOR, LVGL_VERSION_PATCH);
    printf("text_letters %ld\n", harness_letter_count(text));
    printf("bitmap_calls %ld\n", bitmap_calls);
    printf("drawn_letters %ld\n", drawn_letters);
    printf("bitmap_bytes %ld\n", bitmap_bytes);
    printf("reads %ld\n", after.count - before.count);
    printf("read_bytes %ld\n", after.bytes - before.bytes);
    printf("label %d %d %d %d\n", (int)label_area.x1, (int)label_area.y1, (int)label_area.x2,
           (int)label_area.y2);
    printf("lines %d\n", lines);
    printf("ink %lld\n", ink_of(frame, (size_t)screen_w * screen_h));
    printf("bin_faults %d\n", harness_bin_faults());

    free(bin);
    if (harness_bin_faults() > 0)
        return 3;
    if (lines != 1 || label_area.x2 >= screen_w - margin) {
        fprintf(stderr, "device_cost: the label does not keep to one line on the display\n");
        return 1;
    }
    return 0;
}
