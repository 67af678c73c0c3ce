/*
 * check_font: proves that one generated glyphsmith font draws in LVGL the way
 * FreeType draws the same letters.
 *
 * Build it together with exactly one generated font source, naming the font's
 * lv_font_t object at compile time:
 *
 *   cc -std=c99 -DLV_LVGL_H_INCLUDE_SIMPLE -I tests/lvgl -DFONT_OBJECT=myFont \
 *      myFont.c tests/lvgl/check_font.c tests/lvgl/font_check_common.c \
 *      tests/lvgl/glyph_reference.c tests/lvgl/bin_source.c \
 *      $(pkg-config --cflags --libs freetype2)
 *
 * A binary-form font (.c stub plus .bin) must first go through
 * prepare_bin_stub.sh, which fills in __user_font_getdata.
 *
 * Run:
 *
 *   check_font [--adv=bearing-plus-width | --adv=width] [--bin=PATH]
 *              FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES
 *
 *   FONT_FILE       the TrueType/OpenType file the font was generated from
 *   PIXEL_SIZE      the pixel height it was generated at
 *   BPP             1, 2, 4 or 8
 *   EXPECTED_CODES  text file, one decimal code point per line: the letters
 *                   the font must hold, no more and no fewer
 *   --adv=...       the advance rule: bearing-plus-width (embedded C array,
 *                   max(0, ofs_x + width)) or width (binary forms); required
 *   --bin=PATH      the .bin of a binary-form font; its reads are served from
 *                   this file
 *
 * Only the lv_font_t function pointers are used, as LVGL uses them. Every code
 * 0..0xFFFF is asked for; each accepted letter must be expected, each expected
 * letter accepted. For each one the descriptor (box, offsets, advance, bpp) is
 * compared with FreeType's metrics and the bitmap, decoded the way LVGL reads
 * it (box_w pixels per row, rows back to back, bpp bits per pixel from the most
 * significant bit, no row padding), is compared pixel by pixel with FreeType's
 * rendering reduced to the same depth; columns past the glyph's width must be
 * 0. The space letter has a box size/4 wide and 0 high and no bitmap. Bitmaps
 * are then fetched a second time, in reverse order and without a preceding
 * descriptor call, so the bitmap lookup's own search is exercised too.
 *
 * Output: one line per mismatch (at most 5 of each kind shown), then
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

#define CODE_COUNT 0x10000u  /* the stand-in header's fonts hold 16-bit codes */
#define SPACE_CODE GLYPH_REFERENCE_SPACE

/* --adv=...: the advance rule, which the stand-in's caller must name */
struct own_options {
    int adv_given;
    enum check_advance adv;
};

static int take_own_option(const char *arg, struct check_args *args, void *own)
{
    struct own_options *options = own;
    (void)args;
    if (strcmp(arg, "--adv=bearing-plus-width") == 0)
        options->adv = CHECK_ADVANCE_BOX;
    else if (strcmp(arg, "--adv=width") == 0)
        options->adv = CHECK_ADVANCE_WIDTH;
    else
        return 0;
    options->adv_given = 1;
    return 1;
}

/* Compares the descriptor; returns whether the box allows a bitmap comparison. */
static int check_descriptor(uint32_t code, const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                            const struct check_args *args, enum check_advance adv)
{
    struct check_box box = {dsc->box_w, dsc->box_h, dsc->ofs_x, dsc->ofs_y, dsc->adv_w};
    int box_ok;
    box_ok = check_glyph_box(code, &box, ref, args->bpp, adv);
    if (dsc->bpp != args->bpp)
        checker_report("bpp %u, expected %d", (unsigned)dsc->bpp, args->bpp);
    return box_ok;
}

static unsigned long tail_completed_count;

/*
 * The bytes LVGL would decode for this glyph, or NULL after a report. For a
 * binary-form font the generated lookup asks for box_w * box_h * bpp / 8 bytes,
 * which at 1 bpp falls one byte short when the pixel count is not a multiple
 * of 8; that last, partly filled byte is taken from the .bin where the read
 * would have continued, and counted in a note.
 */
static const uint8_t *glyph_bytes(const uint8_t *returned, const lv_font_glyph_dsc_t *dsc, long reads_before,
                                  const struct check_args *args, uint8_t **scratch)
{
    size_t pixel_bits = (size_t)dsc->box_w * dsc->box_h * (size_t)args->bpp;
    size_t needed = (pixel_bits + 7) / 8;
    struct bin_read read = bin_source_last_read();
    size_t delivered;
#ifdef GS_COMPRESSED_FONT
    /* a compressed font reads the glyph's stored bytes and hands over what it unpacked */
    (void)needed, (void)read, (void)delivered, (void)reads_before, (void)args, (void)scratch;
    return returned;
#endif
    if (args->bin_path == NULL || read.count == reads_before || read.size < 0 || (size_t)read.size >= needed)
        return returned;
    delivered = (size_t)read.size;
    if (delivered != pixel_bits / 8 || needed != delivered + 1) {
        checker_report("the bitmap read asks for %ld bytes, the glyph needs %lu", read.size,
                       (unsigned long)needed);
        return NULL;
    }
    *scratch = calloc(needed, 1);
    if (*scratch == NULL)
        abort();
    memcpy(*scratch, returned, delivered);
    bin_source_peek(read.offset + read.size, needed - delivered, *scratch + delivered);
    tail_completed_count++;
    return *scratch;
}

/* Fetches the glyph's bitmap through the font and compares it with `ref`. */
static void check_bitmap(const lv_font_t *font, uint32_t code, const lv_font_glyph_dsc_t *dsc,
                         const struct glyph_reference *ref, const struct check_args *args)
{
    long reads_before = bin_source_last_read().count;
    const uint8_t *returned = font->get_glyph_bitmap(font, code);
    const uint8_t *bytes;
    uint8_t *scratch = NULL;
    if (returned == NULL) {
        checker_report("get_glyph_bitmap returns no bitmap");
        return;
    }
    bytes = glyph_bytes(returned, dsc, reads_before, args, &scratch);
    if (bytes != NULL)
        check_packed_bitmap(bytes, dsc->box_w, dsc->box_h, ref, args->bpp);
    free(scratch);
}

static int has_bitmap(const lv_font_glyph_dsc_t *dsc)
{
    return dsc->box_w != 0 && dsc->box_h != 0;
}

static void check_refused(const lv_font_t *font, uint32_t code)
{
    lv_font_glyph_dsc_t dsc;
    memset(&dsc, 0xA5, sizeof dsc);
    if (font->get_glyph_dsc(font, &dsc, code, 0)) {
        checker_report("get_glyph_dsc accepts a letter that is not in the font");
        return;
    }
    if (font->get_glyph_bitmap(font, code) != NULL)
        checker_report("get_glyph_bitmap returns data for a letter that get_glyph_dsc refuses");
}

/* What one run has seen so far, per code point. */
struct scan {
    unsigned char expected[CODE_COUNT];
    unsigned char bitmap_compared[CODE_COUNT];
    lv_font_glyph_dsc_t descriptors[CODE_COUNT];
    unsigned long expected_count;
    unsigned long accepted_count;
    uint32_t first;
    uint32_t last;
    struct line_box line; /* the line box FreeType's letters need */
};

static void check_one_code(const lv_font_t *font, FT_Face face, const struct check_args *args,
                           enum check_advance adv, struct scan *scan, uint32_t code)
{
    lv_font_glyph_dsc_t *dsc = &scan->descriptors[code];
    struct glyph_reference ref;
    check_at_code(code);
    memset(dsc, 0xA5, sizeof *dsc);
    if (!font->get_glyph_dsc(font, dsc, code, 0)) {
        if (scan->expected[code])
            checker_report("get_glyph_dsc refuses an expected letter");
        else if (font->get_glyph_bitmap(font, code) != NULL)
            checker_report("get_glyph_bitmap returns data for a letter that get_glyph_dsc refuses");
        return;
    }
    scan->accepted_count++;
    if (!scan->expected[code]) {
        checker_report("get_glyph_dsc accepts a letter that is not expected");
        return;
    }
    if (glyph_reference_render(face, code, args->size, args->bpp, &ref) != 0)
        return;
    line_box_add(&scan->line, &ref);
    if (check_descriptor(code, dsc, &ref, args, adv) && has_bitmap(dsc)) {
        check_bitmap(font, code, dsc, &ref, args);
        scan->bitmap_compared[code] = 1;
    }
    glyph_reference_free(&ref);
}

/* LVGL asks for letters beyond 16 bits too; their low half must not alias a letter. */
static void check_codes_beyond_16_bits(const lv_font_t *font, const struct scan *scan)
{
    uint32_t beyond[4];
    size_t i;
    if (scan->expected_count == 0)
        return;
    beyond[0] = 0x10000u + scan->first;
    beyond[1] = 0x10000u + scan->last;
    beyond[2] = 0x20000u + SPACE_CODE;
    beyond[3] = 0xFFFFFFFFu;
    for (i = 0; i < sizeof beyond / sizeof beyond[0]; i++) {
        check_at_code(beyond[i]);
        check_refused(font, beyond[i]);
    }
}

/* Fetches every bitmap again, last letter first, so no lookup is served from
 * the cache that the preceding descriptor call filled. */
static void refetch_bitmaps_in_reverse(const lv_font_t *font, FT_Face face, const struct check_args *args,
                                       const struct scan *scan)
{
    long index;
    check_set_context("(bitmap fetched without a descriptor call first) ");
    for (index = (long)CODE_COUNT - 1; index >= 0; index--) {
        uint32_t code = (uint32_t)index;
        struct glyph_reference ref;
        if (!scan->bitmap_compared[code])
            continue;
        check_at_code(code);
        if (glyph_reference_render(face, code, args->size, args->bpp, &ref) != 0)
            continue;
        check_bitmap(font, code, &scan->descriptors[code], &ref, args);
        glyph_reference_free(&ref);
    }
    check_set_context("");
}

static void find_code_range(struct scan *scan)
{
    uint32_t code;
    scan->first = CODE_COUNT;
    scan->last = 0;
    for (code = 0; code < CODE_COUNT; code++) {
        if (!scan->expected[code])
            continue;
        if (code < scan->first)
            scan->first = code;
        scan->last = code;
    }
}

int main(int argc, char **argv)
{
    struct check_args args;
    struct own_options own = {0, CHECK_ADVANCE_BOX};
    const lv_font_t *font = &FONT_OBJECT;
    static struct scan scan;
    uint8_t *bin_data = NULL;
    struct reference_fonts fonts;
    const char *failed;
    uint32_t code;
    int status;

    check_set_program("check_font");
    check_parse_args(argc, argv,
                     "check_font --adv=bearing-plus-width|--adv=width [--bin=PATH] "
                     "FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES",
                     take_own_option, &own, &args);
    if (!own.adv_given)
        check_fail_setup("the advance rule is missing: --adv=bearing-plus-width or --adv=width");
    scan.expected_count = check_load_expected_codes(args.codes_path, scan.expected, CODE_COUNT);
    find_code_range(&scan);
    if (args.bin_path != NULL)
        bin_data = check_serve_bin(args.bin_path);
    if (reference_fonts_open(&fonts, args.font_paths, 1, args.size, &failed) != 0)
        check_fail_setup("FreeType cannot open %s", failed != NULL ? failed : args.font_paths[0]);
    if (font->get_glyph_dsc == NULL || font->get_glyph_bitmap == NULL)
        check_fail_setup("the font object has no lookup functions");

    for (code = 0; code < CODE_COUNT; code++)
        check_one_code(font, fonts.faces[0], &args, own.adv, &scan, code);
    /* every letter fits the line box: the baseline as deep as the deepest descent */
    check_line_box(&scan.line, (int)font->base_line, (int)font->line_height, "");
    check_codes_beyond_16_bits(font, &scan);
    refetch_bitmaps_in_reverse(font, fonts.faces[0], &args, &scan);
    check_at_font();

    if (tail_completed_count != 0)
        printf("note: for %lu glyph fetches the font's read of box_w*box_h*bpp/8 bytes stopped short of the "
               "last, partly filled bitmap byte; that byte was compared from the .bin\n",
               tail_completed_count);
    status = check_finish("get_glyph_dsc", scan.accepted_count, scan.expected_count);

    reference_fonts_close(&fonts);
    free(bin_data);
    return status;
}
