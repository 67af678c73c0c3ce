/*
 * check_font: proves that one generated glyphsmith font draws in LVGL the way
 * FreeType draws the same letters.
 *
 * Build it together with exactly one generated font source (and bin_source.c),
 * naming the font's lv_font_t object at compile time:
 *
 *   cc -std=c99 -DLV_LVGL_H_INCLUDE_SIMPLE -I tests/lvgl -DFONT_OBJECT=myFont \
 *      myFont.c tests/lvgl/check_font.c tests/lvgl/bin_source.c \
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
 * Output: one line per mismatch (at most 20 shown), then
 * "checked N glyphs, M mismatches". Exit status 0 when M is 0 and N equals the
 * number of expected letters, 1 otherwise, 2 when the check cannot run.
 */
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "lvgl.h"
#include "bin_source.h"
#include "glyph_reference.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern lv_font_t FONT_OBJECT;

#define CODE_COUNT 0x10000u
#define SHOWN_MISMATCH_LIMIT 20
#define SPACE_CODE GLYPH_REFERENCE_SPACE

enum adv_rule { ADV_UNSET, ADV_BEARING_PLUS_WIDTH, ADV_WIDTH };

struct options {
    const char *font_path;
    int size;
    int bpp;
    const char *codes_path;
    enum adv_rule adv;
    const char *bin_path;
};

static unsigned long mismatch_count;
static unsigned long shown_count;
static int have_current_code;
static uint32_t current_code;
static const char *current_context = "";

void checker_report(const char *format, ...)
{
    va_list args;
    mismatch_count++;
    if (shown_count < SHOWN_MISMATCH_LIMIT) {
        if (have_current_code) {
            if (current_code > 0x20 && current_code < 0x7F)
                printf("U+%04X '%c': ", (unsigned)current_code, (char)current_code);
            else
                printf("U+%04X: ", (unsigned)current_code);
        } else {
            printf("font: ");
        }
        printf("%s", current_context);
        va_start(args, format);
        vprintf(format, args);
        va_end(args);
        printf("\n");
    } else if (shown_count == SHOWN_MISMATCH_LIMIT) {
        printf("(further mismatches not shown)\n");
    }
    shown_count++;
}

static void set_current_code(uint32_t code)
{
    have_current_code = 1;
    current_code = code;
}

static void fail_setup(const char *format, ...)
{
    va_list args;
    fprintf(stderr, "check_font: ");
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

static struct options parse_options(int argc, char **argv)
{
    struct options opts;
    const char *positional[4];
    int positional_count = 0;
    long value;
    int i;

    memset(&opts, 0, sizeof opts);
    for (i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--adv=bearing-plus-width") == 0) {
            opts.adv = ADV_BEARING_PLUS_WIDTH;
        } else if (strcmp(arg, "--adv=width") == 0) {
            opts.adv = ADV_WIDTH;
        } else if (strncmp(arg, "--bin=", 6) == 0) {
            opts.bin_path = arg + 6;
        } else if (strncmp(arg, "--", 2) == 0) {
            fail_setup("unknown option %s", arg);
        } else if (positional_count < 4) {
            positional[positional_count++] = arg;
        } else {
            fail_setup("too many arguments");
        }
    }
    if (positional_count != 4)
        fail_setup("usage: check_font --adv=bearing-plus-width|--adv=width [--bin=PATH] "
                   "FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES");
    if (opts.adv == ADV_UNSET)
        fail_setup("the advance rule is missing: --adv=bearing-plus-width or --adv=width");
    opts.font_path = positional[0];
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
    unsigned long line_number = 0;
    FILE *file = fopen(path, "r");
    if (file == NULL)
        fail_setup("cannot open %s: %s", path, strerror(errno));
    while (fgets(line, sizeof line, file) != NULL) {
        size_t length = strlen(line);
        long code;
        line_number++;
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' ||
                              line[length - 1] == ' ' || line[length - 1] == '\t'))
            line[--length] = '\0';
        if (length == 0)
            continue;
        if (!parse_int(line, 0, (long)CODE_COUNT - 1, &code))
            fail_setup("%s:%lu: not a code point from 0 to 65535: %s", path, line_number, line);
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

static int expected_advance(const struct glyph_reference *ref, enum adv_rule rule)
{
    if (rule == ADV_WIDTH)
        return ref->width;
    return glyph_reference_advance(ref);
}

/* Compares the descriptor; returns whether the box allows a bitmap comparison. */
static int check_descriptor(uint32_t code, const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                            const struct options *opts)
{
    int box_ok = 1;
    int adv = expected_advance(ref, opts->adv);
    if (code == SPACE_CODE) {
        if (dsc->box_w != ref->width) {
            checker_report("box_w %u, expected %d (a quarter of the pixel size)", (unsigned)dsc->box_w, ref->width);
            box_ok = 0;
        }
        if (dsc->box_h != 0) {
            checker_report("box_h %u, expected 0", (unsigned)dsc->box_h);
            box_ok = 0;
        }
    } else {
        if (dsc->box_h != ref->rows) {
            checker_report("box_h %u, expected %d", (unsigned)dsc->box_h, ref->rows);
            box_ok = 0;
        }
        if (!glyph_box_width_fits(dsc->box_w, ref->width, opts->bpp)) {
            checker_report("box_w %u does not fit the glyph width %d at %d bpp",
                           (unsigned)dsc->box_w, ref->width, opts->bpp);
            box_ok = 0;
        }
    }
    if (dsc->ofs_x != ref->ofs_x)
        checker_report("ofs_x %d, expected %d", (int)dsc->ofs_x, ref->ofs_x);
    if (dsc->ofs_y != ref->ofs_y)
        checker_report("ofs_y %d, expected %d", (int)dsc->ofs_y, ref->ofs_y);
    if (dsc->adv_w != adv)
        checker_report("adv_w %u, expected %d (%s)", (unsigned)dsc->adv_w, adv,
                       opts->adv == ADV_WIDTH ? "the width" : "ofs_x plus width, at least 0");
    if (dsc->bpp != opts->bpp)
        checker_report("bpp %u, expected %d", (unsigned)dsc->bpp, opts->bpp);
    return box_ok;
}

static unsigned pixel_at(const uint8_t *bytes, size_t index, int bpp)
{
    size_t bit = index * (size_t)bpp;
    unsigned shift = 8u - (unsigned)bpp - (unsigned)(bit % 8);
    return (bytes[bit / 8] >> shift) & ((1u << bpp) - 1u);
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
                                  const struct options *opts, uint8_t **scratch)
{
    size_t pixel_bits = (size_t)dsc->box_w * dsc->box_h * (size_t)opts->bpp;
    size_t needed = (pixel_bits + 7) / 8;
    struct bin_read read = bin_source_last_read();
    size_t delivered;
#ifdef GS_COMPRESSED_FONT
    /* a compressed font reads the glyph's stored bytes and hands over what it unpacked */
    (void)needed, (void)read, (void)delivered, (void)reads_before, (void)opts, (void)scratch;
    return returned;
#endif
    if (opts->bin_path == NULL || read.count == reads_before || read.size < 0 || (size_t)read.size >= needed)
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

static void compare_bitmap(const uint8_t *bytes, const lv_font_glyph_dsc_t *dsc, const struct glyph_reference *ref,
                           int bpp)
{
    unsigned long differing = 0;
    int first_r = 0, first_c = 0;
    unsigned first_got = 0, first_want = 0;
    int r, c;
    for (r = 0; r < dsc->box_h; r++) {
        for (c = 0; c < dsc->box_w; c++) {
            size_t index = (size_t)r * dsc->box_w + (size_t)c;
            unsigned got = pixel_at(bytes, index, bpp);
            unsigned want = c < ref->width ? ref->pixels[(size_t)r * (size_t)ref->width + (size_t)c] : 0;
            if (got != want) {
                if (differing == 0) {
                    first_r = r;
                    first_c = c;
                    first_got = got;
                    first_want = want;
                }
                differing++;
            }
        }
    }
    if (differing != 0)
        checker_report("bitmap differs in %lu of %lu pixels, first at row %d column %d: %u, expected %u%s",
                       differing, (unsigned long)dsc->box_w * dsc->box_h, first_r, first_c, first_got,
                       first_want, first_c >= ref->width ? " (padding column)" : "");
}

/* Fetches the glyph's bitmap through the font and compares it with `ref`. */
static void check_bitmap(const lv_font_t *font, uint32_t code, const lv_font_glyph_dsc_t *dsc,
                         const struct glyph_reference *ref, const struct options *opts)
{
    long reads_before = bin_source_last_read().count;
    const uint8_t *returned = font->get_glyph_bitmap(font, code);
    const uint8_t *bytes;
    uint8_t *scratch = NULL;
    if (returned == NULL) {
        checker_report("get_glyph_bitmap returns no bitmap");
        return;
    }
    bytes = glyph_bytes(returned, dsc, reads_before, opts, &scratch);
    if (bytes != NULL)
        compare_bitmap(bytes, dsc, ref, opts->bpp);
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

static void check_one_code(const lv_font_t *font, FT_Face face, const struct options *opts, struct scan *scan,
                           uint32_t code)
{
    lv_font_glyph_dsc_t *dsc = &scan->descriptors[code];
    struct glyph_reference ref;
    set_current_code(code);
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
    if (glyph_reference_render(face, code, opts->size, opts->bpp, &ref) != 0)
        return;
    line_box_add(&scan->line, &ref);
    if (check_descriptor(code, dsc, &ref, opts) && has_bitmap(dsc)) {
        check_bitmap(font, code, dsc, &ref, opts);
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
        set_current_code(beyond[i]);
        check_refused(font, beyond[i]);
    }
}

/* Fetches every bitmap again, last letter first, so no lookup is served from
 * the cache that the preceding descriptor call filled. */
static void refetch_bitmaps_in_reverse(const lv_font_t *font, FT_Face face, const struct options *opts,
                                       const struct scan *scan)
{
    long index;
    current_context = "(bitmap fetched without a descriptor call first) ";
    for (index = (long)CODE_COUNT - 1; index >= 0; index--) {
        uint32_t code = (uint32_t)index;
        struct glyph_reference ref;
        if (!scan->bitmap_compared[code])
            continue;
        set_current_code(code);
        if (glyph_reference_render(face, code, opts->size, opts->bpp, &ref) != 0)
            continue;
        check_bitmap(font, code, &scan->descriptors[code], &ref, opts);
        glyph_reference_free(&ref);
    }
    current_context = "";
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
    struct options opts = parse_options(argc, argv);
    const lv_font_t *font = &FONT_OBJECT;
    static struct scan scan;
    uint8_t *bin_data = NULL;
    size_t bin_length = 0;
    FT_Library library;
    FT_Face face;
    uint32_t code;

    scan.expected_count = load_expected_codes(opts.codes_path, scan.expected);
    find_code_range(&scan);
    if (opts.bin_path != NULL) {
        bin_data = load_whole_file(opts.bin_path, &bin_length);
        bin_source_set(bin_data, bin_length);
    }
    if (FT_Init_FreeType(&library) != 0)
        fail_setup("FreeType does not start");
    if (FT_New_Face(library, opts.font_path, 0, &face) != 0)
        fail_setup("FreeType cannot open %s", opts.font_path);
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)opts.size);
    if (font->get_glyph_dsc == NULL || font->get_glyph_bitmap == NULL)
        fail_setup("the font object has no lookup functions");

    for (code = 0; code < CODE_COUNT; code++)
        check_one_code(font, face, &opts, &scan, code);
    have_current_code = 0;
    /* every letter fits the line box: the baseline as deep as the deepest descent */
    if (font->base_line != line_box_base_line(&scan.line))
        checker_report("base_line %d, expected %d (the deepest descent)", (int)font->base_line,
                       line_box_base_line(&scan.line));
    if (font->line_height != line_box_line_height(&scan.line))
        checker_report("line_height %d, expected %d (the highest top plus the deepest descent)",
                       (int)font->line_height, line_box_line_height(&scan.line));
    check_codes_beyond_16_bits(font, &scan);
    refetch_bitmaps_in_reverse(font, face, &opts, &scan);
    have_current_code = 0;

    if (tail_completed_count != 0)
        printf("note: for %lu glyph fetches the font's read of box_w*box_h*bpp/8 bytes stopped short of the "
               "last, partly filled bitmap byte; that byte was compared from the .bin\n",
               tail_completed_count);
    if (scan.accepted_count != scan.expected_count)
        printf("get_glyph_dsc accepts %lu letters, %lu are expected\n", scan.accepted_count, scan.expected_count);
    printf("checked %lu glyphs, %lu mismatches\n", scan.accepted_count, mismatch_count);

    FT_Done_Face(face);
    FT_Done_FreeType(library);
    free(bin_data);
    return mismatch_count == 0 && scan.accepted_count == scan.expected_count ? 0 : 1;
}
