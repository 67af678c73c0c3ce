/*
 * check_real_font: proves that one generated glyphsmith font, compiled against
 * a real LVGL release (8.3 or 9.2 and later), serves through LVGL's own font
 * API the glyphs FreeType draws.
 *
 * Build it with build_with_lvgl.sh, together with exactly one generated font
 * source, tests/lvgl/font_check_common.c (what it shares with the stand-in's
 * check_font.c), tests/lvgl/glyph_reference.c and tests/lvgl/bin_source.c, naming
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
 *   --hinting=font|light|none  how the font was loaded (glyphsmith --hinting);
 *                   FONT_FILE and the fallbacks may be FILE#N, face N of a
 *                   collection (glyphsmith's FONT#N)
 *   --lvgl-lookup   the font is served by LVGL's own lookup (lv_font_fmt_txt,
 *                   as a font loaded by LVGL's binary font loader is): it
 *                   answers U+0009 with the space, so the tab is not checked,
 *                   and in LVGL 9 it unpacks a bitmap at its own row stride
 *                   whatever buffer it is handed, so the second fetch takes
 *                   LVGL's stride too
 *   --in-place=STRIDE,ALIGN  the font was generated with --stride STRIDE
 *                   --align ALIGN: in LVGL 9.3 and later its font object
 *                   sets static_bitmap and every glyph is also read where it
 *                   is stored (lv_font_get_glyph_static_bitmap): aligned to
 *                   ALIGN, rows dsc->stride bytes apart, a multiple of STRIDE,
 *                   holding FreeType's coverage; without it static_bitmap is 0
 *   --adv=box|font  the advance rule (glyphsmith --metrics): box (the default)
 *                   max(0, ofs_x + width), the space a box size/4 wide, the
 *                   line box from the letters alone; font the letter's own
 *                   font's rounded hinted advance, the space FreeType's empty
 *                   box, the line box from FONT_FILE's ascender and descender
 *                   grown to hold every letter
 *
 * After lv_init() only LVGL's API is used: lv_font_get_glyph_dsc for every
 * code 0..0xFFFF, or up to 0x10FFFF when a letter lies above U+FFFF (into a descriptor with every bit set first: LVGL's own
 * callers pass one uninitialised), then lv_font_get_glyph_bitmap for each
 * accepted letter.
 * The descriptor must match FreeType (box, offsets, advance by the rule,
 * depth; in LVGL 9 the glyph format and a nonzero gid.index) and the
 * font object's base_line and line_height must hold every expected letter.
 * LVGL 8's bitmap is the stored bits (box_w pixels a row, rows back to back,
 * bpp bits a pixel from the most significant bit); LVGL 9 unpacks into an A8
 * draw buffer, one byte of coverage per pixel (stored value * 255 / (2^bpp -
 * 1)) in rows of the buffer's stride. Columns past the glyph's width are 0.
 * From LVGL 9.3 each glyph is also asked for the way LVGL 9's NemaGFX
 * renderer asks (req_raw_bitmap set and a draw buffer handed over): the
 * callback must fill and return that draw buffer.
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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "bin_source.h"
#include "font_check_common.h"
#include "glyph_reference.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern lv_font_t FONT_OBJECT;

#define CODE_COUNT CHECK_CODE_COUNT
#define BMP_END 0x10000u
/* LVGL 9 on a display whose draw buffers align their rows pads each row */
#define REFETCH_ROW_PADDING 5u

/* What the options beyond --bin ask for. */
struct own_options {
    enum glyph_metrics metrics; /* --adv=box|font */
    int compressed;             /* --compressed: the bitmap read asks for the glyph's stored bytes,
                                 * fewer than its raw size when compressed */
    int lvgl_lookup;            /* --lvgl-lookup: LVGL's own fmt_txt lookup serves the font */
    unsigned in_place_stride;   /* --in-place=STRIDE,ALIGN (glyphsmith --stride, --align): 0 when not given */
    unsigned in_place_align;
};

static struct own_options own;

static int take_own_option(const char *arg, struct check_args *args, void *context)
{
    struct own_options *options = context;
    if (strncmp(arg, "--fallback=", 11) == 0) {
        if (args->font_count == GLYPH_REFERENCE_MAX_FONTS)
            check_fail_setup("at most %d fallback fonts", GLYPH_REFERENCE_MAX_FONTS - 1);
        args->font_paths[args->font_count++] = arg + 11;
    } else if (strcmp(arg, "--adv=box") == 0)
        options->metrics = GLYPH_METRICS_BOX;
    else if (strcmp(arg, "--adv=font") == 0)
        options->metrics = GLYPH_METRICS_FONT;
    else if (strcmp(arg, "--compressed") == 0)
        options->compressed = 1;
    else if (strncmp(arg, "--hinting=", 10) == 0) {
        if (glyph_reference_use_hinting(arg + 10) != 0)
            check_fail_setup("--hinting is font, light or none, not %s", arg + 10);
    }
    else if (strcmp(arg, "--lvgl-lookup") == 0)
        options->lvgl_lookup = 1;
    else if (strncmp(arg, "--in-place=", 11) == 0) {
        if (sscanf(arg + 11, "%u,%u", &options->in_place_stride, &options->in_place_align) != 2 ||
            options->in_place_stride == 0 || options->in_place_align == 0)
            check_fail_setup("--in-place takes STRIDE,ALIGN, not %s", arg + 11);
    }
    else
        return 0;
    return 1;
}

#if LVGL_VERSION_MAJOR >= 9

/* The coverage byte FreeType expects at row r, column c of an A8 buffer. */
static unsigned expected_coverage(const struct glyph_reference *ref, int r, int c, int bpp)
{
    return check_reference_pixel(ref, r, c) * 255u / ((1u << bpp) - 1u);
}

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

/* Compares the glyph's rows in an A8 draw buffer, at the buffer's stride. */
static void compare_draw_buffer(const lv_draw_buf_t *buf, const lv_font_glyph_dsc_t *dsc,
                                const struct glyph_reference *ref, int bpp)
{
    struct check_pixel_diff diff;
    int r, c;
    memset(&diff, 0, sizeof diff);
    for (r = 0; r < dsc->box_h; r++) {
        const uint8_t *row = buf->data + (size_t)r * buf->header.stride;
        for (c = 0; c < dsc->box_w; c++)
            check_note_pixel(&diff, r, c, row[c], expected_coverage(ref, r, c, bpp));
    }
    check_report_pixels(&diff, dsc->box_w, dsc->box_h, ref);
}

/* Unpacks the glyph through LVGL into an A8 draw buffer whose rows are
 * `row_padding` bytes longer than LVGL's own stride, and compares it. */
static void check_bitmap(uint32_t code, lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref, int bpp,
                         uint32_t row_padding)
{
    uint32_t stride = row_padding == 0 ? LV_STRIDE_AUTO
                                       : lv_draw_buf_width_to_stride(dsc->box_w, LV_COLOR_FORMAT_A8) + row_padding;
    lv_draw_buf_t *buf = lv_draw_buf_create(dsc->box_w, dsc->box_h, LV_COLOR_FORMAT_A8, stride);
    const void *returned;
    (void)code;
    if (buf == NULL)
        check_fail_setup("LVGL has no memory for a %ux%u draw buffer", (unsigned)dsc->box_w, (unsigned)dsc->box_h);
    /* a value no depth below 8 produces, so bytes left unwritten show */
    memset(buf->data, 0xA5, buf->data_size);
    returned = lv_font_get_glyph_bitmap(dsc, buf);
    if (returned != buf) {
        checker_report("lv_font_get_glyph_bitmap returns %p, not the draw buffer", returned);
        lv_draw_buf_destroy(buf);
        return;
    }
    compare_draw_buffer(buf, dsc, ref, bpp);
    lv_draw_buf_destroy(buf);
}

#if LVGL_VERSION_MAJOR > 9 || LVGL_VERSION_MINOR >= 3
#define CHECKS_STATIC_BITMAP 1
/* --in-place: LVGL 9.3 and later read the glyph where the font keeps it
 * (lv_font_get_glyph_static_bitmap): at an address aligned to ALIGN, rows
 * dsc->stride bytes apart, the stride a multiple of STRIDE holding the row. */
static void check_static_bitmap(const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref)
{
    lv_font_glyph_dsc_t asked = *dsc;
    const uint8_t *stored;
    struct check_pixel_diff diff;
    int r, c;
    if (dsc->stride < dsc->box_w || dsc->stride % own.in_place_stride != 0)
        checker_report("stride %u is no multiple of %u that holds the %u-pixel row", (unsigned)dsc->stride,
                       own.in_place_stride, (unsigned)dsc->box_w);
    /* VG-Lite reads every static glyph as A8, whatever its format says */
    if (dsc->format != LV_FONT_GLYPH_FORMAT_A8)
        checker_report("a static bitmap of format %d, which VG-Lite reads as A8", (int)dsc->format);
    stored = lv_font_get_glyph_static_bitmap(&asked);
    if (stored == NULL) {
        checker_report("lv_font_get_glyph_static_bitmap returns NULL");
        return;
    }
    if ((uintptr_t)stored % own.in_place_align != 0)
        checker_report("the stored bitmap at %p is not aligned to %u bytes", (const void *)stored, own.in_place_align);
    if (dsc->stride < dsc->box_w)
        return;
    memset(&diff, 0, sizeof diff);
    for (r = 0; r < dsc->box_h; r++)
        for (c = 0; c < dsc->box_w; c++)
            check_note_pixel(&diff, r, c, stored[(size_t)r * dsc->stride + c], expected_coverage(ref, r, c, 8));
    check_report_pixels(&diff, dsc->box_w, dsc->box_h, ref);
}

/* The call pattern of LVGL 9's NemaGFX label drawing (lv_draw_nema_gfx_label.c,
 * 9.5 and 9.6): req_raw_bitmap set for every glyph of a box it can blit, a
 * draw buffer taller than the glyph reshaped to its box handed over, and what
 * comes back read as that draw buffer unless the callback is LVGL's own
 * lv_font_get_bitmap_fmt_txt (then plain bitmaps as stored). The software and VG-Lite
 * renderers ask for stored bytes only through lv_font_get_glyph_static_bitmap,
 * which hands no draw buffer (check_static_bitmap), and otherwise call
 * lv_font_get_glyph_bitmap, which clears req_raw_bitmap (check_bitmap). */
static void check_raw_request_with_draw_buffer(const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                                               int bpp)
{
    lv_font_glyph_dsc_t asked = *dsc;
    const lv_font_t *font = dsc->resolved_font;
    lv_draw_buf_t *buf = lv_draw_buf_create(dsc->box_w, LV_ROUND_UP(dsc->box_h, 32), LV_COLOR_FORMAT_A8, LV_STRIDE_AUTO);
    const void *returned;
    if (buf == NULL)
        check_fail_setup("LVGL has no memory for a %ux%u draw buffer", (unsigned)dsc->box_w, (unsigned)dsc->box_h);
    buf->header.h = dsc->box_h;
    memset(buf->data, 0xA5, buf->data_size);
    asked.req_raw_bitmap = 1;
    returned = font->get_glyph_bitmap(&asked, buf);
    if (font->get_glyph_bitmap == lv_font_get_bitmap_fmt_txt) {
        /* LVGL's own callback (a loaded binary font): NemaGFX knows it and
         * reads its plain bitmaps as they are stored */
    } else if (returned != buf) {
        checker_report("asked for the raw bitmap with a draw buffer (NemaGFX), the callback returns %p, not the draw "
                       "buffer", returned);
    } else {
        compare_draw_buffer(buf, dsc, ref, bpp);
    }
    lv_draw_buf_destroy(buf);
}
#endif

#else /* LVGL 8 */

static void check_version_fields(const lv_font_glyph_dsc_t *dsc, int bpp)
{
    if (dsc->bpp != bpp)
        checker_report("bpp %u, expected %d", (unsigned)dsc->bpp, bpp);
}

/* Fetches the stored bits through LVGL and compares them (LVGL 8 has no
 * draw buffer, so no row padding). */
static void check_bitmap(uint32_t code, lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref, int bpp,
                         uint32_t row_padding)
{
    size_t needed = ((size_t)dsc->box_w * dsc->box_h * (size_t)bpp + 7) / 8;
    long reads_before = bin_source_last_read().count;
    const uint8_t *bytes = lv_font_get_glyph_bitmap(&FONT_OBJECT, code);
    struct bin_read read = bin_source_last_read();
    (void)row_padding;
    if (bytes == NULL) {
        checker_report("lv_font_get_glyph_bitmap returns no bitmap");
        return;
    }
    /* LVGL reads all the glyph's bytes from the returned buffer */
    if (!own.compressed && read.count != reads_before && read.size < (long)needed) {
        checker_report("the bitmap read asks for %ld bytes, the glyph needs %lu", read.size,
                       (unsigned long)needed);
        return;
    }
    check_packed_bitmap(bytes, dsc->box_w, dsc->box_h, ref, bpp);
}

#endif

/* Compares the descriptor; returns whether the box allows a bitmap comparison. */
static int check_descriptor(uint32_t code, const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                            const struct check_args *args)
{
    struct check_box box = {dsc->box_w, dsc->box_h, dsc->ofs_x, dsc->ofs_y, dsc->adv_w};
    int box_ok;
    box_ok = check_glyph_box(code, &box, ref, args->bpp,
                             own.metrics == GLYPH_METRICS_FONT ? CHECK_ADVANCE_FONT : CHECK_ADVANCE_BOX);
    if (dsc->resolved_font != &FONT_OBJECT)
        checker_report("resolved_font is not the font");
    if (dsc->is_placeholder)
        checker_report("is_placeholder is left set");
    check_version_fields(dsc, args->bpp);
    return box_ok;
}

/* What one run has seen so far, per code point. */
struct scan {
    uint32_t end; /* the codes asked: the BMP, or every code when a letter lies above it */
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
static int render_reference(const struct reference_fonts *fonts, const struct check_args *args, uint32_t code,
                            int *font, int *mapped, struct glyph_reference *ref)
{
    *font = reference_fonts_pick(fonts, code, mapped);
    return glyph_reference_render_with(fonts->faces[*font], code, args->size, args->bpp, own.metrics, ref);
}

static int ask_descriptor(uint32_t code, lv_font_glyph_dsc_t *dsc)
{
    memset(dsc, 0xFF, sizeof *dsc);
    return lv_font_get_glyph_dsc(&FONT_OBJECT, dsc, code, 0);
}

static void check_one_code(const struct reference_fonts *fonts, const struct check_args *args, struct scan *scan,
                           uint32_t code)
{
    lv_font_glyph_dsc_t *dsc = &scan->descriptors[code];
    struct glyph_reference ref;
    int font, mapped;
    check_at_code(code);
    if (own.lvgl_lookup && code == '\t')
        return;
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
    if (render_reference(fonts, args, code, &font, &mapped, &ref) != 0)
        return;
    if (mapped)
        scan->letters_of_font[font]++;
    else
        scan->unmapped_count++;
    line_box_add(&scan->line, &ref);
    if (check_descriptor(code, dsc, &ref, args) && dsc->box_w != 0 && dsc->box_h != 0) {
        check_bitmap(code, dsc, &ref, args->bpp, 0);
        scan->bitmap_compared[code] = 1;
#ifdef CHECKS_STATIC_BITMAP
        check_raw_request_with_draw_buffer(dsc, &ref, args->bpp);
#endif
#ifdef CHECKS_STATIC_BITMAP
        if (own.in_place_stride != 0)
            check_static_bitmap(dsc, &ref);
#endif
    }
    glyph_reference_free(&ref);
}

/* LVGL asks for letters beyond 16 bits too; their low half must not alias a
 * letter (asked when no letter lies there: the scan covers them otherwise). */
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
        check_at_code(beyond[i]);
        if (ask_descriptor(beyond[i], &dsc))
            checker_report("lv_font_get_glyph_dsc accepts a letter beyond 16 bits");
    }
}

/* Fetches every bitmap again, last letter first, each with the descriptor its
 * own lv_font_get_glyph_dsc call gave. */
static void refetch_bitmaps_in_reverse(const struct reference_fonts *fonts, const struct check_args *args,
                                       struct scan *scan)
{
    long index;
    int font, mapped;
    check_set_context("(bitmap fetched again, last letter first, into padded rows) ");
    for (index = (long)scan->end - 1; index >= 0; index--) {
        uint32_t code = (uint32_t)index;
        struct glyph_reference ref;
        if (!scan->bitmap_compared[code])
            continue;
        check_at_code(code);
        if (render_reference(fonts, args, code, &font, &mapped, &ref) != 0)
            continue;
        check_bitmap(code, &scan->descriptors[code], &ref, args->bpp, own.lvgl_lookup ? 0 : REFETCH_ROW_PADDING);
        glyph_reference_free(&ref);
    }
    check_set_context("");
}

int main(int argc, char **argv)
{
    struct check_args args;
    static struct scan scan;
    uint8_t *bin_data = NULL;
    struct reference_fonts fonts;
    const char *failed;
    uint32_t code;
    int i, status;

    check_set_program("check_real_font");
    own.metrics = GLYPH_METRICS_BOX;
    check_parse_args(argc, argv,
                     "check_real_font [--bin=PATH] [--fallback=FONT_FILE]... [--adv=box|font] [--compressed] [--lvgl-lookup] "
                     "[--in-place=STRIDE,ALIGN] "
                     "[--hinting=font|light|none] "
                     "FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES",
                     take_own_option, &own, &args);
    scan.expected_count = check_load_expected_codes(args.codes_path, scan.expected, CODE_COUNT);
    if (args.bin_path != NULL)
        bin_data = check_serve_bin(args.bin_path);
    if (reference_fonts_open(&fonts, args.font_paths, args.font_count, args.size, &failed) != 0)
        check_fail_setup("FreeType cannot open %s at %d pixels", failed != NULL ? failed : "its fonts", args.size);
    if (own.metrics == GLYPH_METRICS_FONT)
        line_box_start_at_font(&scan.line, fonts.faces[0]);
    lv_init();

    scan.end = BMP_END;
    for (code = BMP_END; code < CODE_COUNT; code++)
        if (scan.expected[code])
            scan.end = CODE_COUNT;
    for (code = 0; code < scan.end; code++)
        check_one_code(&fonts, &args, &scan, code);
    check_line_box(&scan.line, (int)FONT_OBJECT.base_line, (int)FONT_OBJECT.line_height,
                   own.metrics == GLYPH_METRICS_FONT ? ", from the main font's line" : "");
    if (scan.end == BMP_END)
        check_codes_beyond_16_bits(&scan);
    refetch_bitmaps_in_reverse(&fonts, &args, &scan);
    check_at_font();
#ifdef CHECKS_STATIC_BITMAP
    /* only a font laid out for it may claim that LVGL can read its glyphs in place */
    if (FONT_OBJECT.static_bitmap != (own.in_place_stride != 0))
        checker_report("static_bitmap is %d", (int)FONT_OBJECT.static_bitmap);
    printf("glyphs read in place: %s\n", own.in_place_stride != 0 ? "checked" : "no");
#else
    printf("glyphs read in place: not in this LVGL\n");
#endif

    for (i = 0; i < args.font_count; i++)
        printf("letters from font %d: %lu\n", i, scan.letters_of_font[i]);
    printf("letters no font has: %lu\n", scan.unmapped_count);
    status = check_finish("lv_font_get_glyph_dsc", scan.accepted_count, scan.expected_count);

    lv_deinit();
    reference_fonts_close(&fonts);
    free(bin_data);
    return status;
}
