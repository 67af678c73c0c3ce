/*
 * letter_positions: draws one line of text with a generated font in a real
 * LVGL label (8 or 9) and checks that every letter lands where FreeType's own
 * pen puts it under the font's spacing rule.
 *
 * usage: letter_positions [-b FONT.bin] [--fallback=FONT_FILE]... [--adv=box|font]
 *                         FONT_FILE PIXEL_SIZE BPP TEXT_FILE OUTPUT.pgm
 *
 *   FONT_FILE, --fallback, --adv  as for check_real_font: the fonts the font was
 *                generated from and its spacing rule (glyphsmith --metrics)
 *   TEXT_FILE    one line of UTF-8 text, letters below U+10000
 *   -b           the .bin of a binary-form font (stub through prepare_bin_stub.sh)
 *
 * FreeType's pen for letter K starts at the label's left edge plus the sum of
 * the advances of letters 0 .. K-1 (the rule's advance: the font's rounded
 * hinted advance, or max(0, ofs_x + width) with a size/4 space); the letter's
 * ink starts at its pen plus its bearing (ofs_x) plus its first inked column.
 * Two things are compared for every letter:
 *   pen  lv_label_get_letter_pos, LVGL's own layout of the full text;
 *   ink  the leftmost column that changes when the label's text grows from
 *        letters 0 .. K-1 to 0 .. K, as drawn on a memory display (a letter
 *        without ink, such as the space, has none to compare).
 * The second catches a letter drawn away from its pen; it assumes a letter's
 * leftmost inked column does not fall only on pixels already fully black.
 *
 * Output: one line per letter "letter K U+XXXX pen P expected E ink I
 * expected J" (-1 for no ink), "label x1 y1 x2 y2", "ink_row Y" (the row the
 * ticks are drawn below), then "placed N letters, M misplaced". The picture is
 * the full line, and under it a tick at every column where FreeType puts a
 * letter's first ink. Exit status 0 when M is 0, 1 when letters are
 * misplaced or drawing fails, 2 for bad arguments, 3 when a .bin read was wrong.
 *
 * Build with -DFONT_OBJECT=name and link with the generated font,
 * memory_display.c, harness_input.c, tests/lvgl/glyph_reference.c,
 * tests/lvgl/bin_source.c and LVGL.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "../lvgl/bin_source.h"
#include "../lvgl/glyph_reference.h"
#include "harness_input.h"
#include "memory_display.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

#define MAX_LETTERS 256
#define TICK_HEIGHT 4

struct options {
    const char *font_paths[GLYPH_REFERENCE_MAX_FONTS];
    int font_count;
    enum glyph_metrics metrics;
    int size;
    int bpp;
    const char *text_path;
    const char *bin_path;
    const char *output;
};

/* One letter of the line: its code, where its UTF-8 bytes end, and FreeType's placement. */
struct letter {
    uint32_t code;
    size_t end;        /* byte offset just past the letter */
    int pen;           /* from the label's left edge */
    int ink_offset;    /* from the pen to the first inked column, -1 without ink */
};

static int screen_w, screen_h;
static uint8_t *frame;

static int usage(void)
{
    fprintf(stderr, "usage: letter_positions [-b FONT.bin] [--fallback=FONT_FILE]... [--adv=box|font] "
                    "FONT_FILE PIXEL_SIZE BPP TEXT_FILE OUTPUT.pgm\n");
    return 2;
}

static int parse_options(int argc, char **argv, struct options *opts)
{
    const char *positional[5];
    int count = 0, i;
    memset(opts, 0, sizeof *opts);
    opts->font_count = 1;
    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-b") == 0 && i + 1 < argc)
            opts->bin_path = argv[++i];
        else if (strncmp(argv[i], "--fallback=", 11) == 0 && opts->font_count < GLYPH_REFERENCE_MAX_FONTS)
            opts->font_paths[opts->font_count++] = argv[i] + 11;
        else if (strcmp(argv[i], "--adv=box") == 0)
            opts->metrics = GLYPH_METRICS_BOX;
        else if (strcmp(argv[i], "--adv=font") == 0)
            opts->metrics = GLYPH_METRICS_FONT;
        else if (argv[i][0] == '-' || count == 5)
            return 0;
        else
            positional[count++] = argv[i];
    }
    if (count != 5)
        return 0;
    opts->font_paths[0] = positional[0];
    opts->size = atoi(positional[1]);
    opts->bpp = atoi(positional[2]);
    opts->text_path = positional[3];
    opts->output = positional[4];
    return opts->size > 0 && (opts->bpp == 1 || opts->bpp == 2 || opts->bpp == 4 || opts->bpp == 8);
}

/* Splits the text into letters, up to the first line end; returns how many. */
static int split_letters(const char *text, struct letter *letters)
{
    size_t at = 0;
    int count = 0;
    while (text[at] != '\0' && text[at] != '\n' && count < MAX_LETTERS) {
        letters[count].code = harness_next_letter(text, &at);
        letters[count].end = at;
        count++;
    }
    return count;
}

static int first_inked_column(const struct glyph_reference *ref)
{
    int r, c;
    for (c = 0; c < ref->width; c++)
        for (r = 0; r < ref->rows; r++)
            if (ref->pixels[(size_t)r * ref->width + c] != 0)
                return c;
    return -1;
}

/* FreeType's pen and first ink for every letter, from the font each comes from. */
static int place_with_freetype(const struct options *opts, struct letter *letters, int count)
{
    struct reference_fonts fonts;
    const char *failed;
    int pen = 0, i;
    if (reference_fonts_open(&fonts, opts->font_paths, opts->font_count, opts->size, &failed) != 0) {
        fprintf(stderr, "letter_positions: FreeType cannot open %s\n", failed != NULL ? failed : "the fonts");
        return -1;
    }
    for (i = 0; i < count; i++) {
        struct glyph_reference ref;
        int mapped, column;
        int font = reference_fonts_pick(&fonts, letters[i].code, &mapped);
        if (glyph_reference_render_with(fonts.faces[font], letters[i].code, opts->size, opts->bpp, opts->metrics,
                                        &ref) != 0) {
            reference_fonts_close(&fonts);
            return -1;
        }
        column = first_inked_column(&ref);
        letters[i].pen = pen;
        letters[i].ink_offset = column < 0 ? -1 : ref.ofs_x + column;
        pen += glyph_reference_advance_by(&ref, opts->metrics);
        glyph_reference_free(&ref);
    }
    reference_fonts_close(&fonts);
    return 0;
}

static lv_obj_t *make_label(int x, int y, int width)
{
#if LVGL_VERSION_MAJOR >= 9
    lv_obj_t *screen = lv_screen_active();
#else
    lv_obj_t *screen = lv_scr_act();
#endif
    lv_obj_t *label;
    lv_obj_set_style_bg_color(screen, lv_color_white(), 0);
    lv_obj_set_style_bg_opa(screen, LV_OPA_COVER, 0);
    label = lv_label_create(screen);
    lv_obj_set_style_text_font(label, &FONT_OBJECT, 0);
    lv_obj_set_style_text_color(label, lv_color_black(), 0);
    lv_obj_set_pos(label, x, y);
    /* wider than the line, so no prefix wraps or clips at its right edge */
    lv_obj_set_width(label, width);
    return label;
}

/* The leftmost column where `now` differs from `before`, -1 when none does. */
static int leftmost_change(const uint8_t *before, const uint8_t *now)
{
    int x, y;
    for (x = 0; x < screen_w; x++)
        for (y = 0; y < screen_h; y++)
            if (before[(size_t)y * screen_w + x] != now[(size_t)y * screen_w + x])
                return x;
    return -1;
}

int main(int argc, char **argv)
{
    struct options opts;
    static struct letter letters[MAX_LETTERS];
    char *text, *prefix;
    uint8_t *bin = NULL, *before;
    int count, margin, line_height, misplaced = 0, i, x, y, ink_row;
    lv_obj_t *label;
    lv_area_t label_area;

    if (!parse_options(argc, argv, &opts))
        return usage();
    text = harness_load_text(NULL, opts.text_path);
    if (text == NULL) {
        fprintf(stderr, "letter_positions: cannot read %s\n", opts.text_path);
        return 1;
    }
    count = split_letters(text, letters);
    if (count == 0 || place_with_freetype(&opts, letters, count) != 0)
        return 1;
    if (opts.bin_path != NULL && (bin = harness_load_bin(opts.bin_path, "letter_positions")) == NULL) {
        fprintf(stderr, "letter_positions: cannot read %s\n", opts.bin_path);
        return 1;
    }

    lv_init();
    line_height = lv_font_get_line_height(&FONT_OBJECT);
    margin = line_height;
    screen_w = letters[count - 1].pen + 2 * opts.size + 2 * margin;
    screen_h = 2 * margin + line_height + 2 + TICK_HEIGHT;
    frame = malloc((size_t)screen_w * screen_h);
    before = malloc((size_t)screen_w * screen_h);
    prefix = malloc(strlen(text) + 1);
    if (frame == NULL || before == NULL || prefix == NULL || memory_display_create(screen_w, screen_h, frame) != 0) {
        fprintf(stderr, "letter_positions: cannot create a %dx%d display\n", screen_w, screen_h);
        return 1;
    }
    label = make_label(margin, margin, screen_w - 2 * margin);
    lv_label_set_text(label, "");
    lv_refr_now(NULL);
    lv_obj_get_coords(label, &label_area);

    for (i = 0; i < count; i++) {
        lv_point_t pos;
        int ink, want_pen = letters[i].pen, want_ink = -1;
        memcpy(before, frame, (size_t)screen_w * screen_h);
        memcpy(prefix, text, letters[i].end);
        prefix[letters[i].end] = '\0';
        lv_label_set_text(label, prefix);
        lv_refr_now(NULL);
        ink = leftmost_change(before, frame);
        lv_label_get_letter_pos(label, (uint32_t)i, &pos);
        if (letters[i].ink_offset >= 0)
            want_ink = (int)label_area.x1 + want_pen + letters[i].ink_offset;
        printf("letter %d U+%04X pen %d expected %d ink %d expected %d\n", i, (unsigned)letters[i].code,
               (int)pos.x, want_pen, ink, want_ink);
        if (pos.x != want_pen || ink != want_ink)
            misplaced++;
    }

    /* the whole line, and a tick under every column where FreeType puts a letter's first ink */
    ink_row = (int)label_area.y1 + line_height + 2;
    for (i = 0; i < count; i++) {
        if (letters[i].ink_offset < 0)
            continue;
        x = (int)label_area.x1 + letters[i].pen + letters[i].ink_offset;
        for (y = ink_row; y < ink_row + TICK_HEIGHT && y < screen_h; y++)
            if (x >= 0 && x < screen_w)
                frame[(size_t)y * screen_w + x] = 0;
    }
    printf("label %d %d %d %d\n", (int)label_area.x1, (int)label_area.y1, (int)label_area.x2, (int)label_area.y2);
    printf("ink_row %d\n", ink_row);
    printf("placed %d letters, %d misplaced\n", count, misplaced);
    if (memory_display_write_pgm(opts.output) != 0) {
        fprintf(stderr, "letter_positions: cannot write %s\n", opts.output);
        return 1;
    }
    free(bin);
    free(before);
    free(prefix);
    free(text);
    if (harness_bin_faults() > 0)
        return 3;
    return misplaced == 0 ? 0 : 1;
}
