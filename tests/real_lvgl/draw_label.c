/*
 * Draws one line of text with a generated font in real LVGL (8 or 9) on a
 * memory display and writes the picture as a PGM (255 = white).
 *
 * The picture has two bands of equal height. The top band holds a label in a
 * container that just fits it (LV_SIZE_CONTENT, no padding, border, radius or
 * scrolling), as in a list row or a button without vertical padding: whatever
 * the font draws outside its line box is clipped there. The bottom band holds
 * the same text drawn straight with lv_draw_label at the same place within
 * the band, clipped only by the band, for reference. A font whose glyphs stay
 * inside their line box gives two identical bands.
 *
 * usage: draw_label (-t TEXT | -f TEXT_FILE) [-b FONT.bin] [-u] OUTPUT.pgm
 *   -b  the .bin of a binary-form font, served to its stub through
 *       bin_source.c (see tests/lvgl/prepare_bin_stub.sh)
 *   -u  both texts underlined (LV_TEXT_DECOR_UNDERLINE)
 *
 * Prints one figure per line: display, font, container, label, ref_origin
 * (x1 y1 x2 y2 or x y, inclusive pixel coordinates), ink_container (sum of
 * 255 - grey over the container), ink_band_a (over the whole top band),
 * bbox_a, ink_b, bbox_b (bounding boxes of the ink in each band, -1 -1 -1 -1
 * when there is none), bin_faults, baseline_b (the first row below the
 * reference's baseline), underline (the font's underline_position and
 * underline_thickness) and, from LVGL 9.6, heights (cap_height, x_height).
 * Exit status 0, 1 on a failure to draw,
 * 2 for bad arguments, 3 when the font read its .bin wrongly.
 *
 * Build with -DFONT_OBJECT=name (the generated lv_font_t object) and link with
 * the generated font, memory_display.c, harness_input.c, tests/lvgl/bin_source.c
 * and LVGL.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "../lvgl/bin_source.h"
#include "harness_input.h"
#include "memory_display.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

/* const here: LVGL's own fonts are declared so, a generated one is read only. */
extern const lv_font_t FONT_OBJECT;

#if LVGL_VERSION_MAJOR >= 9
typedef int32_t coord_t;
#else
typedef lv_coord_t coord_t;
#endif

static char *text;
static int screen_w, screen_h, band_h;
static uint8_t *frame; /* screen_w * screen_h grey pixels */
static lv_point_t ref_origin;
static coord_t ref_width;
static int draw_underline;

/* ---- the scene ---- */

static void no_scrolling(lv_obj_t *obj)
{
#if LVGL_VERSION_MAJOR >= 9
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
#else
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
#endif
}

static void plain_box(lv_obj_t *obj)
{
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_radius(obj, 0, 0);
    lv_obj_set_style_outline_width(obj, 0, 0);
    lv_obj_set_style_shadow_width(obj, 0, 0);
    lv_obj_set_style_bg_color(obj, lv_color_white(), 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
    no_scrolling(obj);
}

/* The reference: the text drawn straight, clipped only by the bottom band. */
static void draw_reference(lv_event_t *e)
{
    lv_draw_label_dsc_t dsc;
    lv_area_t area;
    lv_draw_label_dsc_init(&dsc);
    dsc.font = &FONT_OBJECT;
    dsc.color = lv_color_black();
    if (draw_underline)
        dsc.decor = LV_TEXT_DECOR_UNDERLINE;
    area.x1 = ref_origin.x;
    area.y1 = ref_origin.y;
    area.x2 = ref_origin.x + ref_width - 1;
    area.y2 = ref_origin.y + lv_font_get_line_height(&FONT_OBJECT) - 1;
#if LVGL_VERSION_MAJOR >= 9
    dsc.text = text;
    lv_draw_label(lv_event_get_layer(e), &dsc, &area);
#else
    lv_draw_label(lv_event_get_draw_ctx(e), &dsc, &area, text, NULL);
#endif
}

static lv_point_t text_size(void)
{
    lv_point_t size;
#if LVGL_VERSION_MAJOR >= 9
    lv_text_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#else
    lv_txt_get_size(&size, text, &FONT_OBJECT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
#endif
    return size;
}

static void print_area(const char *name, const lv_area_t *a)
{
    printf("%s %d %d %d %d\n", name, (int)a->x1, (int)a->y1, (int)a->x2, (int)a->y2);
}

/* Builds both bands; returns the container and label coordinates. */
static void build_scene(int margin, lv_area_t *container_area, lv_area_t *label_area)
{
#if LVGL_VERSION_MAJOR >= 9
    lv_obj_t *screen = lv_screen_active();
#else
    lv_obj_t *screen = lv_scr_act();
#endif
    lv_obj_t *container, *label, *reference;

    plain_box(screen);

    container = lv_obj_create(screen);
    plain_box(container);
    lv_obj_set_size(container, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_pos(container, margin, margin);

    label = lv_label_create(container);
    lv_obj_set_style_text_font(label, &FONT_OBJECT, 0);
    lv_obj_set_style_text_color(label, lv_color_black(), 0);
    if (draw_underline)
        lv_obj_set_style_text_decor(label, LV_TEXT_DECOR_UNDERLINE, 0);
    lv_label_set_text(label, text);

    lv_obj_update_layout(screen);
    lv_obj_get_coords(container, container_area);
    lv_obj_get_coords(label, label_area);

    ref_origin.x = label_area->x1;
    ref_origin.y = label_area->y1 + band_h;
    ref_width = lv_area_get_width(label_area);
    reference = lv_obj_create(screen);
    lv_obj_remove_style_all(reference);
    no_scrolling(reference);
    lv_obj_set_pos(reference, 0, band_h);
    lv_obj_set_size(reference, screen_w, band_h);
    lv_obj_add_event_cb(reference, draw_reference, LV_EVENT_DRAW_MAIN, NULL);
}

/* ---- figures and output ---- */

struct ink {
    long long sum;
    lv_area_t box;
};

static struct ink ink_in(int x1, int y1, int x2, int y2)
{
    struct ink ink = {0, {-1, -1, -1, -1}};
    for (int y = y1 < 0 ? 0 : y1; y <= y2 && y < screen_h; y++) {
        for (int x = x1 < 0 ? 0 : x1; x <= x2 && x < screen_w; x++) {
            int dark = 255 - frame[(size_t)y * screen_w + x];
            if (dark == 0)
                continue;
            ink.sum += dark;
            if (ink.box.x1 < 0 || x < ink.box.x1) ink.box.x1 = x;
            if (ink.box.y1 < 0 || y < ink.box.y1) ink.box.y1 = y;
            if (x > ink.box.x2) ink.box.x2 = x;
            if (y > ink.box.y2) ink.box.y2 = y;
        }
    }
    return ink;
}

static int usage(void)
{
    fprintf(stderr, "usage: draw_label (-t TEXT | -f TEXT_FILE) [-b FONT.bin] [-u] OUTPUT.pgm\n");
    return 2;
}

int main(int argc, char **argv)
{
    const char *text_arg = NULL, *text_file = NULL, *bin_path = NULL, *output;
    uint8_t *bin = NULL;
    int line_height, margin, i;
    lv_area_t container_area, label_area;
    struct ink inside, band_a, band_b;

    for (i = 1; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (strcmp(argv[i], "-u") == 0) {
            draw_underline = 1;
            i--;
            continue;
        }
        if (strcmp(argv[i], "-t") == 0) text_arg = argv[i + 1];
        else if (strcmp(argv[i], "-f") == 0) text_file = argv[i + 1];
        else if (strcmp(argv[i], "-b") == 0) bin_path = argv[i + 1];
        else return usage();
    }
    if (i != argc - 1 || (text_arg == NULL) == (text_file == NULL))
        return usage();
    output = argv[i];

    text = harness_load_text(text_arg, text_file);
    if (text == NULL) {
        fprintf(stderr, "draw_label: cannot read %s\n", text_file);
        return 1;
    }
    if (bin_path != NULL && (bin = harness_load_bin(bin_path, "draw_label")) == NULL) {
        fprintf(stderr, "draw_label: cannot read %s\n", bin_path);
        return 1;
    }

    lv_init();
    line_height = lv_font_get_line_height(&FONT_OBJECT);
    /* Room for a glyph to stick out of its line box by a whole line each way. */
    margin = line_height + 8;
    band_h = 2 * margin + line_height;
    screen_w = text_size().x + 2 * margin;
    screen_h = 2 * band_h;
    frame = malloc((size_t)screen_w * screen_h);
    if (frame == NULL || memory_display_create(screen_w, screen_h, frame) != 0) {
        fprintf(stderr, "draw_label: cannot create a %dx%d display\n", screen_w, screen_h);
        return 1;
    }
    memset(frame, 0, (size_t)screen_w * screen_h);
    build_scene(margin, &container_area, &label_area);
    lv_refr_now(NULL);

    inside = ink_in(container_area.x1, container_area.y1, container_area.x2, container_area.y2);
    band_a = ink_in(0, 0, screen_w - 1, band_h - 1);
    band_b = ink_in(0, band_h, screen_w - 1, screen_h - 1);
    printf("lvgl %d.%d.%d\n", LVGL_VERSION_MAJOR, LVGL_VERSION_MINOR, LVGL_VERSION_PATCH);
    printf("display %d %d\n", screen_w, screen_h);
    printf("font %d %d\n", line_height, (int)FONT_OBJECT.base_line);
    print_area("container", &container_area);
    print_area("label", &label_area);
    printf("ref_origin %d %d\n", (int)ref_origin.x, (int)ref_origin.y);
    printf("ink_container %lld\n", inside.sum);
    printf("ink_band_a %lld\n", band_a.sum);
    print_area("bbox_a", &band_a.box);
    printf("ink_b %lld\n", band_b.sum);
    print_area("bbox_b", &band_b.box);
    printf("bin_faults %d\n", harness_bin_faults());
    printf("baseline_b %d\n", (int)ref_origin.y + line_height - (int)FONT_OBJECT.base_line);
    printf("underline %d %d\n", (int)FONT_OBJECT.underline_position, (int)FONT_OBJECT.underline_thickness);
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 6)
    printf("heights %d %d\n", (int)FONT_OBJECT.cap_height, (int)FONT_OBJECT.x_height);
#endif

    if (memory_display_write_pgm(output) != 0) {
        fprintf(stderr, "draw_label: cannot write %s\n", output);
        return 1;
    }
    free(bin);
    return harness_bin_faults() > 0 ? 3 : 0;
}
