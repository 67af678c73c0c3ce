/*
 * What reading 8 bpp glyphs in place saves LVGL 9.5's software renderer: a
 * screen full of labels is redrawn with a plain -c font and with the same
 * font generated with --stride and --align, in turns, on a memory display,
 * and the time of a full redraw is compared. LVGL 9.3 and later blend the
 * aligned font's stored rows straight from its array (static_bitmap); the
 * plain font's glyphs are first unpacked into a draw buffer.
 *
 * usage: aligned_draw_cost TEXT_FILE ROUNDS
 *
 * Build with -DFONT_PLAIN=name -DFONT_ALIGNED=name (the two generated
 * lv_font_t objects) and link with both fonts, tests/real_lvgl/memory_display.c
 * and LVGL (tests/real_lvgl/build_with_lvgl.sh does). Prints figures
 * "name value", one a line: lvgl, labels, letters_per_label, rounds, plain_ms,
 * aligned_ms (the median of the rounds' full redraws) and ratio
 * (aligned / plain), plus same_picture (1 when both fonts drew the same pixels).
 */
#define _POSIX_C_SOURCE 199309L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "lvgl.h"
#include "../tests/real_lvgl/memory_display.h"

#define WIDTH 800
#define HEIGHT 480
#define MAX_ROUNDS 101

extern lv_font_t FONT_PLAIN;
extern lv_font_t FONT_ALIGNED;

static uint8_t frame[WIDTH * HEIGHT];
static uint8_t plain_frame[WIDTH * HEIGHT];

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int by_value(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static double median(double *values, int count)
{
    qsort(values, (size_t)count, sizeof values[0], by_value);
    return values[count / 2];
}

static char *read_text(const char *path)
{
    FILE *file = fopen(path, "rb");
    char *text;
    long size;
    if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (size = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        return NULL;
    text = malloc((size_t)size + 1);
    if (text == NULL || fread(text, 1, (size_t)size, file) != (size_t)size)
        return NULL;
    text[size] = '\0';
    fclose(file);
    while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r'))
        text[--size] = '\0';
    return text;
}

/* Every label of the screen takes `font`; the whole screen is drawn once. */
static double redraw_with(lv_obj_t **labels, int count, const lv_font_t *font)
{
    double start;
    int i;
    for (i = 0; i < count; i++)
        lv_obj_set_style_text_font(labels[i], font, 0);
    lv_obj_update_layout(lv_screen_active());
    lv_obj_invalidate(lv_screen_active());
    start = now_ms();
    lv_refr_now(NULL);
    return now_ms() - start;
}

int main(int argc, char **argv)
{
    static lv_obj_t *labels[64];
    double plain[MAX_ROUNDS], aligned[MAX_ROUNDS];
    int rounds, count, round, i;
    int32_t line;
    char *text;
    if (argc != 3 || (rounds = atoi(argv[2])) < 1 || rounds > MAX_ROUNDS) {
        fprintf(stderr, "usage: aligned_draw_cost TEXT_FILE ROUNDS (1 to %d)\n", MAX_ROUNDS);
        return 2;
    }
    text = read_text(argv[1]);
    if (text == NULL) {
        fprintf(stderr, "aligned_draw_cost: cannot read %s\n", argv[1]);
        return 2;
    }
    lv_init();
    if (memory_display_create(WIDTH, HEIGHT, frame) != 0) {
        fprintf(stderr, "aligned_draw_cost: no display\n");
        return 1;
    }
    line = FONT_PLAIN.line_height > FONT_ALIGNED.line_height ? FONT_PLAIN.line_height : FONT_ALIGNED.line_height;
    count = (int)(HEIGHT / line);
    if (count > 64)
        count = 64;
    for (i = 0; i < count; i++) {
        labels[i] = lv_label_create(lv_screen_active());
        lv_label_set_long_mode(labels[i], LV_LABEL_LONG_CLIP);
        lv_obj_set_width(labels[i], WIDTH);
        lv_label_set_text_static(labels[i], text);
        lv_obj_set_pos(labels[i], 0, i * line);
        lv_obj_set_style_text_color(labels[i], lv_color_black(), 0);
    }
    redraw_with(labels, count, &FONT_PLAIN); /* warm-up of both */
    memcpy(plain_frame, frame, sizeof frame);
    redraw_with(labels, count, &FONT_ALIGNED);
    printf("same_picture %d\n", memcmp(plain_frame, frame, sizeof frame) == 0);
    for (round = 0; round < rounds; round++) {
        plain[round] = redraw_with(labels, count, &FONT_PLAIN);
        aligned[round] = redraw_with(labels, count, &FONT_ALIGNED);
    }
    printf("lvgl %d.%d.%d\n", LVGL_VERSION_MAJOR, LVGL_VERSION_MINOR, LVGL_VERSION_PATCH);
    printf("labels %d\n", count);
    {
        unsigned long letters = 0;
        const char *p;
        for (p = text; *p; p++)
            letters += ((unsigned char)*p & 0xC0) != 0x80;
        printf("letters_per_label %lu\n", letters);
    }
    printf("rounds %d\n", rounds);
    {
        double p = median(plain, rounds), a = median(aligned, rounds);
        printf("plain_ms %.3f\n", p);
        printf("aligned_ms %.3f\n", a);
        printf("ratio %.3f\n", a / p);
    }
    lv_deinit();
    free(text);
    return 0;
}
