/*
 * check_real_font: proves that one generated glyphsmith font, compiled against
 * a real LVGL release (8.3 or 9.2 and later), serves through LVGL's own font
 * API the glyphs FreeType draws.
 *
 * Build it with build_with_lvgl.sh, together with exactly one generated font
 * source, tests/lvgl/glyph_reference.c and tests/lvgl/bin_source.c, naming
 * the font's lv_font_t object at compile time (CFLAGS=-DFONT_OBJECT=name). A
 * binary-form font (.c stub plus .bin) goes through
 * tests/lvgl/prepare_bin_stub.sh first, which fills in __user_font_getdata.
 *
 * Run:
 *
 *   check_real_font [--bin=PATH] [--fallback=FONT_FILE]... [--adv=box|font]
 *                   FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES
 *
 *   FONT_FILE       the TrueType/OpenType file the font was generated from
 *                   (glyphsmith -t)
 *   PIXEL_SIZE      the pixel height it was generated at
 *   BPP             1, 2, 4 or 8
 *   EXPECTED_CODES  text file, one decimal code point per line: the letters
 *                   the font must hold, no more and no fewer
 *   --bin=PATH      the .bin of a binary-form font; its reads are served from
 *                   this file and must stay inside the declared buffer
 *   --fallback=FONT_FILE  a fallback font the font was generated with, in
 *                   glyphsmith's order: a letter is FreeType's drawing from the
 *                   first of FONT_FILE and the fallbacks whose character map
 *                   has it, or FONT_FILE's missing-glyph shape when none has
 *   --adv=box|font  the advance rule (glyphsmith --metrics): box (the default)
 *                   max(0, ofs_x + width), the space a box size/4 wide, the
 *                   line box from the letters alone; font the letter's own
 *                   font's rounded hinted advance, the space FreeType's empty
 *                   box, the line box from FONT_FILE's ascender and descender
 *                   grown to hold every letter
 *
 * After lv_init() only LVGL's API is used: lv_font_get_glyph_dsc for every
 * code 0..0xFFFF (into a descriptor with every bit set first: LVGL's own
 * callers pass one uninitialised), then lv_font_get_glyph_bitmap for each
 * accepted letter.
 * The descriptor must match FreeType (box, offsets, advance by the rule,
 * depth; in LVGL 9 the glyph format and a nonzero gid.index) and the
 * font object's base_line and line_height must hold every expected letter.
 * LVGL 8's bitmap is the stored bits (box_w pixels a row, rows back to back,
 * bpp bits a pixel from the most significant bit); LVGL 9 unpacks into an A8
 * draw buffer, one byte of coverage per pixel (stored value * 255 / (2^bpp -
 * 1)) in rows of the buffer's stride. Columns past the glyph's width are 0.
 * Bitmaps are fetched a second time, last letter first, so no lookup is served
 * from what the preceding descriptor call left behind; in LVGL 9 into a draw
 * buffer whose rows are 5 bytes longer than the glyph, as a display that
 * aligns its buffers' rows hands out.
 *
 * Output: one line per mismatch (at most 5 of each kind shown), then per font
 * "letters from font I: N" (I = 0 for FONT_FILE, then the fallbacks) and
 * "letters no font has: N" for the accepted expected letters, then
 * "checked N glyphs, M mismatches". Exit status 0 when M is 0 and N equals the
 * number of expected letters, 1 otherwise, 2 when the check cannot run.
 */
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "bin_source.h"
#include "glyph_reference.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern lv_font_t FONT_OBJECT;

#define CODE_COUNT 0x10000u
#define SHOWN_PER_KIND 5
#define MISMATCH_KIND_LIMIT 64
/* LVGL 9 on a display whose draw buffers align their rows pads each row */
#define REFETCH_ROW_PADDING 5u

struct options {
    const char *font_paths[GLYPH_REFERENCE_MAX_FONTS]; /* FONT_FILE, then the fallbacks */
    int font_count;
    enum glyph_metrics metrics;
    int size;
    int bpp;
    const char *codes_path;
    const char *bin_path;
};

static unsigned long mismatch_count;
static int have_current_code;
static uint32_t current_code;
static const char *current_context = "";

/* How often each kind of mismatch (its format text) was shown, so one fault
 * repeated on every letter does not hide the others. */
struct shown_kind {
    const char *format;
    unsigned long count;
};
static struct shown_kind shown_kinds[MISMATCH_KIND_LIMIT];

static struct shown_kind *kind_of(const char *format)
{
    size_t i;
    for (i = 0; i < MISMATCH_KIND_LIMIT; i++) {
        if (shown_kinds[i].format == NULL)
            shown_kinds[i].format = format;
        if (shown_kinds[i].format == format)
            return &shown_kinds[i];
    }
    return &shown_kinds[MISMATCH_KIND_LIMIT - 1];
}

void checker_report(const char *format, ...)
{
    va_list args;
    struct shown_kind *kind = kind_of(format);
    mismatch_count++;
    kind->count++;
    if (kind->count > SHOWN_PER_KIND) {
        if (kind->count == SHOWN_PER_KIND + 1)
            printf("(further mismatches of this kind not shown)\n");
        return;
    }
    if (have_current_code)
        printf("U+%04X: ", (unsigned)current_code);
    else
        printf("font: ");
    printf("%s", current_context);
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
}

static void fail_setup(const char *format, ...)
{
    va_list args;
    fprintf(stderr, "check_real_font: ");
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fprintf(stderr, "\n");
    exit(2);
}

static int parse_int(const char *text, long low, long high, long *out)
{
    char *end;
    long value;
    errno = 0;
    value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return 0;
    *out = value;
    return 1;
}

/* --compressed: the bitmap read asks for the glyph's stored bytes, fewer than its raw size when compressed */
static int compressed_font;

static struct options parse_options(int argc, char **argv)
{
    struct options opts;
    const char *positional[4];
    int positional_count = 0;
    long value;
    int i;

    memset(&opts, 0, sizeof opts);
    opts.font_count = 1;
    opts.metrics = GLYPH_METRICS_BOX;
    for (i = 1; i < argc; i++) {
        if (strncmp(argv[i], "--bin=", 6) == 0)
            opts.bin_path = argv[i] + 6;
        else if (strncmp(argv[i], "--fallback=", 11) == 0) {
            if (opts.font_count == GLYPH_REFERENCE_MAX_FONTS)
                fail_setup("at most %d fallback fonts", GLYPH_REFERENCE_MAX_FONTS - 1);
            opts.font_paths[opts.font_count++] = argv[i] + 11;
        } else if (strcmp(argv[i], "--adv=box") == 0)
            opts.metrics = GLYPH_METRICS_BOX;
        else if (strcmp(argv[i], "--adv=font") == 0)
            opts.metrics = GLYPH_METRICS_FONT;
        else if (strcmp(argv[i], "--compressed") == 0)
            compressed_font = 1;
        else if (strncmp(argv[i], "--", 2) == 0)
            fail_setup("unknown option %s", argv[i]);
        else if (positional_count < 4)
            positional[positional_count++] = argv[i];
        else
            fail_setup("too many arguments");
    }
    if (positional_count != 4)
        fail_setup("usage: check_real_font [--bin=PATH] [--fallback=FONT_FILE]... [--adv=box|font] [--compressed] FONT_FILE "
                   "PIXEL_SIZE BPP EXPECTED_CODES");
    opts.font_paths[0] = positional[0];
    if (!parse_int(positional[1], 1, 4096, &value))
        fail_setup("bad pixel size %s", positional[1]);
    opts.size = (int)value;
    if (!parse_int(positional[2], 1, 8, &value) || (value != 1 && value != 2 && value != 4 && value != 8))
        fail_setup("bad bpp %s (1, 2, 4 or 8)", positional[2]);
    opts.bpp = (int)value;
    opts.codes_path = positional[3];
    return opts;
}

/* Reads the expected letters into `expected`; returns how many there are. */
static unsigned long load_expected_codes(const char *path, unsigned char *expected)
{
    char line[64];
    unsigned long count = 0;
    FILE *file = fopen(path, "r");
    if (file == NULL)
        fail_setup("cannot open %s: %s", path, strerror(errno));
    while (fgets(line, sizeof line, file) != NULL) {
        size_t length = strcspn(line, "\r\n \t");
        long code;
        line[length] = '\0';
        if (length == 0)
            continue;
        if (!parse_int(line, 0, (long)CODE_COUNT - 1, &code))
            fail_setup("%s: not a code point from 0 to 65535: %s", path, line);
        if (!expected[code]) {
            expected[code] = 1;
            count++;
        }
    }
    fclose(file);
    return count;
}

static uint8_t *load_whole_file(const char *path, size_t *length)
{
    FILE *file = fopen(path, "rb");
    uint8_t *data;
    long end = 0;
    if (file == NULL)
        fail_setup("cannot open %s: %s", path, strerror(errno));
    if (fseek(file, 0, SEEK_END) != 0 || (end = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        fail_setup("cannot size %s", path);
    data = malloc((size_t)end + 1);
    if (data == NULL || fread(data, 1, (size_t)end, file) != (size_t)end)
        fail_setup("cannot read %s", path);
    fclose(file);
    *length = (size_t)end;
    return data;
}

/* The pixel FreeType expects at row r, column c, as the bitmap shows it. */
static unsigned expected_pixel(const struct glyph_reference *ref, int r, int c, int bpp)
{
    unsigned value = c < ref->width ? ref->pixels[(size_t)r * (size_t)ref->width + (size_t)c] : 0;
#if LVGL_VERSION_MAJOR >= 9
    return value * 255u / ((1u << bpp) - 1u);
#else
    (void)bpp;
    return value;
#endif
}

/* Counts the pixels `got` disagrees with and reports the first. */
struct pixel_diff {
    unsigned long count;
    int r, c;
    unsigned got, want;
};

static void note_pixel(struct pixel_diff *diff, int r, int c, unsigned got, unsigned want)
{
    if (got == want)
        return;
    if (diff->count == 0) {
        diff->r = r;
        diff->c = c;
        diff->got = got;
        diff->want = want;
    }
    diff->count++;
}

static void report_diff(const struct pixel_diff *diff, const lv_font_glyph_dsc_t *dsc,
                        const struct glyph_reference *ref)
{
    if (diff->count != 0)
        checker_report("bitmap differs in %lu of %lu pixels, first at row %d column %d: %u, expected %u%s",
                       diff->count, (unsigned long)dsc->box_w * dsc->box_h, diff->r, diff->c, diff->got,
                       diff->want, diff->c >= ref->width ? " (padding column)" : "");
}

#if LVGL_VERSION_MAJOR >= 9

static int glyph_depth(const lv_font_glyph_dsc_t *dsc)
{
    switch (dsc->format) {
    case LV_FONT_GLYPH_FORMAT_A1: return 1;
    case LV_FONT_GLYPH_FORMAT_A2: return 2;
    case LV_FONT_GLYPH_FORMAT_A4: return 4;
    case LV_FONT_GLYPH_FORMAT_A8: return 8;
    default: return -(int)dsc->format;
    }
}

static void check_version_fields(const lv_font_glyph_dsc_t *dsc, int bpp)
{
    int depth = glyph_depth(dsc);
    if (depth != bpp)
        checker_report("format %d is not LV_FONT_GLYPH_FORMAT_A%d", (int)dsc->format, bpp);
    if (dsc->gid.index == 0)
        checker_report("gid.index is 0");
}

/* Unpacks the glyph through LVGL into an A8 draw buffer whose rows are
 * `row_padding` bytes longer than LVGL's own stride, and compares it. */
static void check_bitmap(lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref, int bpp, uint32_t row_padding)
{
    uint32_t stride = row_padding == 0 ? LV_STRIDE_AUTO
                                       : lv_draw_buf_width_to_stride(dsc->box_w, LV_COLOR_FORMAT_A8) + row_padding;
    lv_draw_buf_t *buf = lv_draw_buf_create(dsc->box_w, dsc->box_h, LV_COLOR_FORMAT_A8, stride);
    struct pixel_diff diff;
    const void *returned;
    int r, c;
    if (buf == NULL)
        fail_setup("LVGL has no memory for a %ux%u draw buffer", (unsigned)dsc->box_w, (unsigned)dsc->box_h);
    /* a value no depth below 8 produces, so bytes left unwritten show */
    memset(buf->data, 0xA5, buf->data_size);
    returned = lv_font_get_glyph_bitmap(dsc, buf);
    if (returned != buf) {
        checker_report("lv_font_get_glyph_bitmap returns %p, not the draw buffer", returned);
        lv_draw_buf_destroy(buf);
        return;
    }
    memset(&diff, 0, sizeof diff);
    for (r = 0; r < dsc->box_h; r++) {
        const uint8_t *row = buf->data + (size_t)r * buf->header.stride;
        for (c = 0; c < dsc->box_w; c++)
            note_pixel(&diff, r, c, row[c], expected_pixel(ref, r, c, bpp));
    }
    report_diff(&diff, dsc, ref);
    lv_draw_buf_destroy(buf);
}

#else /* LVGL 8 */

static void check_version_fields(const lv_font_glyph_dsc_t *dsc, int bpp)
{
    if (dsc->bpp != bpp)
        checker_report("bpp %u, expected %d", (unsigned)dsc->bpp, bpp);
}

static unsigned stored_pixel(const uint8_t *bytes, size_t index, int bpp)
{
    size_t bit = index * (size_t)bpp;
    unsigned shift = 8u - (unsigned)bpp - (unsigned)(bit % 8);
    return (bytes[bit / 8] >> shift) & ((1u << bpp) - 1u);
}

/* Fetches the stored bits through LVGL and compares them (LVGL 8 has no
 * draw buffer, so no row padding). */
static void check_bitmap(lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref, int bpp, uint32_t row_padding)
{
    size_t needed = ((size_t)dsc->box_w * dsc->box_h * (size_t)bpp + 7) / 8;
    long reads_before = bin_source_last_read().count;
    const uint8_t *bytes = lv_font_get_glyph_bitmap(&FONT_OBJECT, current_code);
    struct bin_read read = bin_source_last_read();
    struct pixel_diff diff;
    int r, c;
    (void)row_padding;
    if (bytes == NULL) {
        checker_report("lv_font_get_glyph_bitmap returns no bitmap");
        return;
    }
    /* LVGL reads all the glyph's bytes from the returned buffer */
    if (!compressed_font && read.count != reads_before && read.size < (long)needed) {
        checker_report("the bitmap read asks for %ld bytes, the glyph needs %lu", read.size,
                       (unsigned long)needed);
        return;
    }
    memset(&diff, 0, sizeof diff);
    for (r = 0; r < dsc->box_h; r++)
        for (c = 0; c < dsc->box_w; c++)
            note_pixel(&diff, r, c, stored_pixel(bytes, (size_t)r * dsc->box_w + (size_t)c, bpp),
                       expected_pixel(ref, r, c, bpp));
    report_diff(&diff, dsc, ref);
}

#endif

/* Compares the descriptor; returns whether the box allows a bitmap comparison. */
static int check_descriptor(uint32_t code, const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                            const struct options *opts)
{
    int box_ok = 1;
    int adv = glyph_reference_advance_by(ref, opts->metrics);
    if (code == GLYPH_REFERENCE_SPACE && dsc->box_w != ref->width) {
        checker_report("box_w %u, expected %d (%s)", (unsigned)dsc->box_w, ref->width,
                       opts->metrics == GLYPH_METRICS_FONT ? "FreeType's own box of the space"
                                                           : "a quarter of the pixel size");
        box_ok = 0;
    } else if (code != GLYPH_REFERENCE_SPACE && !glyph_box_width_fits(dsc->box_w, ref->width, opts->bpp)) {
        checker_report("box_w %u does not fit the glyph width %d at %d bpp", (unsigned)dsc->box_w, ref->width,
                       opts->bpp);
        box_ok = 0;
    }
    if (dsc->box_h != ref->rows) {
        checker_report("box_h %u, expected %d", (unsigned)dsc->box_h, ref->rows);
        box_ok = 0;
    }
    if (dsc->ofs_x != ref->ofs_x)
        checker_report("ofs_x %d, expected %d", (int)dsc->ofs_x, ref->ofs_x);
    if (dsc->ofs_y != ref->ofs_y)
        checker_report("ofs_y %d, expected %d", (int)dsc->ofs_y, ref->ofs_y);
    if (dsc->adv_w != adv)
        checker_report("adv_w %u, expected %d (%s)", (unsigned)dsc->adv_w, adv,
                       opts->metrics == GLYPH_METRICS_FONT ? "the font's rounded hinted advance"
                                                           : "ofs_x plus width, at least 0");
    if (dsc->resolved_font != &FONT_OBJECT)
        checker_report("resolved_font is not the font");
    if (dsc->is_placeholder)
        checker_report("is_placeholder is left set");
    check_version_fields(dsc, opts->bpp);
    return box_ok;
}

/* What one run has seen so far, per code point. */
struct scan {
    unsigned char expected[CODE_COUNT];
    unsigned char bitmap_compared[CODE_COUNT];
    lv_font_glyph_dsc_t descriptors[CODE_COUNT];
    unsigned long expected_count;
    unsigned long accepted_count;
    struct line_box line;
    unsigned long letters_of_font[GLYPH_REFERENCE_MAX_FONTS];
    unsigned long unmapped_count; /* letters no font has a glyph for */
};

/* Renders `code` from the font it is drawn from; returns 0 or -1 as
 * glyph_reference_render_with, and notes in `*mapped` whether a font has it. */
static int render_reference(const struct reference_fonts *fonts, const struct options *opts, uint32_t code,
                            int *font, int *mapped, struct glyph_reference *ref)
{
    *font = reference_fonts_pick(fonts, code, mapped);
    return glyph_reference_render_with(fonts->faces[*font], code, opts->size, opts->bpp, opts->metrics, ref);
}

static int ask_descriptor(uint32_t code, lv_font_glyph_dsc_t *dsc)
{
    memset(dsc, 0xFF, sizeof *dsc);
    return lv_font_get_glyph_dsc(&FONT_OBJECT, dsc, code, 0);
}

static void check_one_code(const struct reference_fonts *fonts, const struct options *opts, struct scan *scan,
                           uint32_t code)
{
    lv_font_glyph_dsc_t *dsc = &scan->descriptors[code];
    struct glyph_reference ref;
    int font, mapped;
    have_current_code = 1;
    current_code = code;
    if (!ask_descriptor(code, dsc)) {
        if (scan->expected[code])
            checker_report("lv_font_get_glyph_dsc refuses an expected letter");
        return;
    }
    scan->accepted_count++;
    if (!scan->expected[code]) {
        checker_report("lv_font_get_glyph_dsc accepts a letter that is not expected");
        return;
    }
    if (render_reference(fonts, opts, code, &font, &mapped, &ref) != 0)
        return;
    if (mapped)
        scan->letters_of_font[font]++;
    else
        scan->unmapped_count++;
    line_box_add(&scan->line, &ref);
    if (check_descriptor(code, dsc, &ref, opts) && dsc->box_w != 0 && dsc->box_h != 0) {
        check_bitmap(dsc, &ref, opts->bpp, 0);
        scan->bitmap_compared[code] = 1;
    }
    glyph_reference_free(&ref);
}

/* LVGL asks for letters beyond 16 bits too; their low half must not alias a letter. */
static void check_codes_beyond_16_bits(const struct scan *scan)
{
    uint32_t beyond[] = {0x10000u + GLYPH_REFERENCE_SPACE, 0x14E00u, 0x1FF0Cu, 0xFFFFFFFFu};
    size_t i;
    uint32_t code;
    for (code = 0; code < CODE_COUNT && !scan->expected[code]; code++)
        ;
    if (code < CODE_COUNT)
        beyond[0] = 0x10000u + code;
    for (i = 0; i < sizeof beyond / sizeof beyond[0]; i++) {
        lv_font_glyph_dsc_t dsc;
        have_current_code = 1;
        current_code = beyond[i];
        if (ask_descriptor(beyond[i], &dsc))
            checker_report("lv_font_get_glyph_dsc accepts a letter beyond 16 bits");
    }
}

/* Fetches every bitmap again, last letter first, each with the descriptor its
 * own lv_font_get_glyph_dsc call gave. */
static void refetch_bitmaps_in_reverse(const struct reference_fonts *fonts, const struct options *opts,
                                       struct scan *scan)
{
    long index;
    int font, mapped;
    current_context = "(bitmap fetched again, last letter first, into padded rows) ";
    for (index = (long)CODE_COUNT - 1; index >= 0; index--) {
        uint32_t code = (uint32_t)index;
        struct glyph_reference ref;
        if (!scan->bitmap_compared[code])
            continue;
        have_current_code = 1;
        current_code = code;
        if (render_reference(fonts, opts, code, &font, &mapped, &ref) != 0)
            continue;
        check_bitmap(&scan->descriptors[code], &ref, opts->bpp, REFETCH_ROW_PADDING);
        glyph_reference_free(&ref);
    }
    current_context = "";
}

static void check_line_box(const struct scan *scan, const struct options *opts)
{
    const char *start = opts->metrics == GLYPH_METRICS_FONT ? ", from the main font's line" : "";
    int base_line = line_box_base_line(&scan->line);
    int line_height = line_box_line_height(&scan->line);
    have_current_code = 0;
    if (FONT_OBJECT.base_line != base_line)
        checker_report("base_line %d, expected %d (the deepest descent%s)", (int)FONT_OBJECT.base_line, base_line,
                       start);
    if (FONT_OBJECT.line_height != line_height)
        checker_report("line_height %d, expected %d (the highest top plus the deepest descent%s)",
                       (int)FONT_OBJECT.line_height, line_height, start);
}

int main(int argc, char **argv)
{
    struct options opts = parse_options(argc, argv);
    static struct scan scan;
    uint8_t *bin_data = NULL;
    size_t bin_length = 0;
    struct reference_fonts fonts;
    const char *failed;
    uint32_t code;
    int i;

    scan.expected_count = load_expected_codes(opts.codes_path, scan.expected);
    if (opts.bin_path != NULL) {
        bin_data = load_whole_file(opts.bin_path, &bin_length);
        bin_source_set(bin_data, bin_length);
    }
    if (reference_fonts_open(&fonts, opts.font_paths, opts.font_count, opts.size, &failed) != 0)
        fail_setup("FreeType cannot open %s at %d pixels", failed != NULL ? failed : "its fonts", opts.size);
    if (opts.metrics == GLYPH_METRICS_FONT)
        line_box_start_at_font(&scan.line, fonts.faces[0]);
    lv_init();

    for (code = 0; code < CODE_COUNT; code++)
        check_one_code(&fonts, &opts, &scan, code);
    check_line_box(&scan, &opts);
    check_codes_beyond_16_bits(&scan);
    refetch_bitmaps_in_reverse(&fonts, &opts, &scan);
    have_current_code = 0;

    for (i = 0; i < opts.font_count; i++)
        printf("letters from font %d: %lu\n", i, scan.letters_of_font[i]);
    printf("letters no font has: %lu\n", scan.unmapped_count);

    if (scan.accepted_count != scan.expected_count)
        printf("lv_font_get_glyph_dsc accepts %lu letters, %lu are expected\n", scan.accepted_count,
               scan.expected_count);
    printf("checked %lu glyphs, %lu mismatches\n", scan.accepted_count, mismatch_count);

    lv_deinit();
    reference_fonts_close(&fonts);
    free(bin_data);
    return mismatch_count == 0 && scan.accepted_count == scan.expected_count ? 0 : 1;
}
