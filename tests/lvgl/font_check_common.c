/*
 * Collects the mismatches a font check finds and turns them into printed lines, a running total
 * and an exit status. A checker parses its arguments, loads the expected codes, sets the current
 * letter, and passes the font's box and bits to the comparison functions, which take their
 * expected values from a struct glyph_reference and report through checker_report. The program
 * name, current letter, context text and mismatch counters are file-level state, so check_at_code
 * or check_at_font must run before the reports it should label. Setup failures exit with status 2;
 * mismatches are counted and the run goes on.
 */
#include "font_check_common.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bin_source.h"

/* At most this many mismatches of one kind (one format text) are shown, so
 * one fault repeated on every letter does not hide the others. */
#define SHOWN_PER_KIND 5
#define MISMATCH_KIND_LIMIT 64

static const char *program_name = "check";
static unsigned long mismatch_count;
static int have_current_code;
static uint32_t current_code;
static const char *current_context = "";

struct shown_kind {
    const char *format;
    unsigned long count;
};
static struct shown_kind shown_kinds[MISMATCH_KIND_LIMIT];

/* Identifies a kind by the address of its format, not by its text, so callers should pass string
   literals, which stay valid for the whole run. Slots fill in order and are not released; the
   first empty one is claimed by the format being looked up. */
static struct shown_kind *kind_of(const char *format)
{
    size_t i;
    for (i = 0; i < MISMATCH_KIND_LIMIT; i++) {
        if (shown_kinds[i].format == NULL)
            shown_kinds[i].format = format;
        if (shown_kinds[i].format == format)
            return &shown_kinds[i];
    }
    /* With the table full, further kinds share the last slot and its count, so they are cut off
       sooner but still counted as mismatches. */
    return &shown_kinds[MISMATCH_KIND_LIMIT - 1];
}

void checker_report(const char *format, ...)
{
    va_list args;
    struct shown_kind *kind = kind_of(format);
    /* Counted before the display limit is applied, so hidden mismatches still make check_finish
       return 1. */
    mismatch_count++;
    kind->count++;
    if (kind->count > SHOWN_PER_KIND) {
        if (kind->count == SHOWN_PER_KIND + 1)
            printf("(further mismatches of this kind not shown)\n");
        return;
    }
    if (!have_current_code)
        printf("font: ");
    else if (current_code > 0x20 && current_code < 0x7F)
        printf("U+%04X '%c': ", (unsigned)current_code, (char)current_code);
    else
        printf("U+%04X: ", (unsigned)current_code);
    printf("%s", current_context);
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
}

void check_set_program(const char *program)
{
    program_name = program;
}

void check_at_code(uint32_t code)
{
    have_current_code = 1;
    current_code = code;
}

void check_at_font(void)
{
    have_current_code = 0;
}

void check_set_context(const char *context)
{
    current_context = context;
}

unsigned long check_mismatch_count(void)
{
    return mismatch_count;
}

/* Does not return: callers go on to use the values they just tested without an else branch,
   relying on the exit here. */
void check_fail_setup(const char *format, ...)
{
    va_list args;
    fprintf(stderr, "%s: ", program_name);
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
    /* strtol reports overflow through errno and does not reset it on success, so it is cleared
       first. Below, end == text catches input without digits and *end catches trailing characters,
       as in 12x. *out is written on success only. */
    errno = 0;
    value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return 0;
    *out = value;
    return 1;
}

void check_parse_args(int argc, char **argv, const char *usage, check_own_option own_option, void *own,
                      struct check_args *args)
{
    const char *positional[4];
    int positional_count = 0;
    long value;
    int i;

    memset(args, 0, sizeof *args);
    args->font_count = 1;
    for (i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strncmp(arg, "--bin=", 6) == 0)
            args->bin_path = arg + 6;
        else if (strcmp(arg, "--trimmed") == 0)
            glyph_reference_use_trimmed_boxes(1);
        else if (strncmp(arg, "--", 2) == 0) {
            if (own_option == NULL || !own_option(arg, args, own))
                check_fail_setup("unknown option %s", arg);
        } else if (positional_count < 4)
            positional[positional_count++] = arg;
        else
            check_fail_setup("too many arguments");
    }
    if (positional_count != 4)
        check_fail_setup("usage: %s", usage);
    args->font_paths[0] = positional[0];
    if (!parse_int(positional[1], 1, 4096, &value))
        check_fail_setup("bad pixel size %s", positional[1]);
    args->size = (int)value;
    /* The range alone would let 3, 5, 6 and 7 through; check_packed_pixel needs a depth that
       divides 8. */
    if (!parse_int(positional[2], 1, 8, &value) || (value != 1 && value != 2 && value != 4 && value != 8))
        check_fail_setup("bad bpp %s (1, 2, 4 or 8)", positional[2]);
    args->bpp = (int)value;
    args->codes_path = positional[3];
}

unsigned long check_load_expected_codes(const char *path, unsigned char *expected, unsigned long code_count)
{
    char line[64];
    unsigned long count = 0;
    unsigned long line_number = 0;
    FILE *file = fopen(path, "r");
    if (file == NULL)
        check_fail_setup("cannot open %s: %s", path, strerror(errno));
    while (fgets(line, sizeof line, file) != NULL) {
        size_t length = strlen(line);
        long code;
        line_number++;
        /* Trailing blanks go first because parse_int rejects anything after the digits; this also
           lets files with CRLF line ends load. */
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' ||
                              line[length - 1] == ' ' || line[length - 1] == '\t'))
            line[--length] = '\0';
        if (length == 0)
            continue;
        if (!parse_int(line, 0, (long)code_count - 1, &code))
            check_fail_setup("%s:%lu: not a code point from 0 to %lu: %s", path, line_number, code_count - 1, line);
        /* A code listed twice counts once, so the total stays comparable with the number of
           letters the font accepts. */
        if (!expected[code]) {
            expected[code] = 1;
            count++;
        }
    }
    fclose(file);
    return count;
}

uint8_t *check_serve_bin(const char *path)
{
    FILE *file = fopen(path, "rb");
    uint8_t *data;
    long end = 0;
    if (file == NULL)
        check_fail_setup("cannot open %s: %s", path, strerror(errno));
    if (fseek(file, 0, SEEK_END) != 0 || (end = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        check_fail_setup("cannot size %s", path);
    /* The extra byte keeps the request above zero for an empty file, where malloc(0) could return
       NULL and look like a failure. */
    data = malloc((size_t)end + 1);
    if (data == NULL || fread(data, 1, (size_t)end, file) != (size_t)end)
        check_fail_setup("cannot read %s", path);
    fclose(file);
    bin_source_set(data, (size_t)end);
    return data;
}

/* The width rule takes the width from before trimming, so the expected advance does not change
   when the box is cut to its ink. */
static int expected_advance(const struct glyph_reference *ref, enum check_advance advance)
{
    switch (advance) {
    case CHECK_ADVANCE_WIDTH: return ref->rendered_width;
    case CHECK_ADVANCE_FONT: return glyph_reference_advance_by(ref, GLYPH_METRICS_FONT);
    case CHECK_ADVANCE_BOX: break;
    }
    return glyph_reference_advance(ref);
}

static const char *advance_meaning(enum check_advance advance)
{
    switch (advance) {
    case CHECK_ADVANCE_WIDTH: return "the width";
    case CHECK_ADVANCE_FONT: return "the font's rounded hinted advance";
    case CHECK_ADVANCE_BOX: break;
    }
    return "ofs_x plus width, at least 0";
}

/* A wrong box_w or box_h clears the result, since the pixel loops depend on both; wrong offsets or
   a wrong advance are reported but still let the bitmap be compared. */
int check_glyph_box(uint32_t code, const struct check_box *box, const struct glyph_reference *ref, int bpp,
                    enum check_advance advance)
{
    int box_ok = 1;
    int adv = expected_advance(ref, advance);
    if (code == GLYPH_REFERENCE_SPACE) {
        if (box->box_w != ref->width) {
            checker_report("box_w %ld, expected %d (%s)", box->box_w, ref->width,
                           advance == CHECK_ADVANCE_FONT ? "FreeType's own box of the space"
                                                         : "a quarter of the pixel size");
            box_ok = 0;
        }
    } else if (ref->trimmed ? box->box_w != ref->width : !glyph_box_width_fits((int)box->box_w, ref->width, bpp)) {
        checker_report("box_w %ld does not fit the glyph width %d at %d bpp%s", box->box_w, ref->width, bpp,
                       ref->trimmed ? " (the width of its ink)" : "");
        box_ok = 0;
    }
    if (box->box_h != ref->rows) {
        checker_report("box_h %ld, expected %d", box->box_h, ref->rows);
        box_ok = 0;
    }
    if (box->ofs_x != ref->ofs_x)
        checker_report("ofs_x %ld, expected %d", box->ofs_x, ref->ofs_x);
    if (box->ofs_y != ref->ofs_y)
        checker_report("ofs_y %ld, expected %d", box->ofs_y, ref->ofs_y);
    if (box->adv_w != adv)
        checker_report("adv_w %ld, expected %d (%s)", box->adv_w, adv, advance_meaning(advance));
    return box_ok;
}

/* Row r is not checked against ref->rows, so bitmaps are to be compared after check_glyph_box has
   accepted box_h. */
unsigned check_reference_pixel(const struct glyph_reference *ref, int r, int c)
{
    return c < ref->width ? ref->pixels[(size_t)r * (size_t)ref->width + (size_t)c] : 0;
}

/* Pixel 5 at 2 bpp starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, so bits 5 and 4 of that byte are
   returned. Depths of 1, 2, 4 and 8 keep a pixel within one byte. */
unsigned check_packed_pixel(const uint8_t *bytes, size_t index, int bpp)
{
    size_t bit = index * (size_t)bpp;
    unsigned shift = 8u - (unsigned)bpp - (unsigned)(bit % 8);
    return (bytes[bit / 8] >> shift) & ((1u << bpp) - 1u);
}

void check_note_pixel(struct check_pixel_diff *diff, int r, int c, unsigned got, unsigned want)
{
    if (got == want)
        return;
    /* A zero count marks the first difference, so the struct must start zeroed, as
       check_packed_bitmap does. */
    if (diff->count == 0) {
        diff->r = r;
        diff->c = c;
        diff->got = got;
        diff->want = want;
    }
    diff->count++;
}

void check_report_pixels(const struct check_pixel_diff *diff, long box_w, long box_h,
                         const struct glyph_reference *ref)
{
    if (diff->count != 0)
        checker_report("bitmap differs in %lu of %lu pixels, first at row %d column %d: %u, expected %u%s",
                       diff->count, (unsigned long)(box_w * box_h), diff->r, diff->c, diff->got, diff->want,
                       diff->c >= ref->width ? " (padding column)" : "");
}

void check_packed_bitmap(const uint8_t *bytes, long box_w, long box_h, const struct glyph_reference *ref, int bpp)
{
    struct check_pixel_diff diff;
    int r, c;
    memset(&diff, 0, sizeof diff);
    /* Rows continue without padding: with box_w 5, row 1 starts at pixel 5, which at 1 bpp is
       still inside byte 0. */
    for (r = 0; r < box_h; r++)
        for (c = 0; c < box_w; c++)
            check_note_pixel(&diff, r, c, check_packed_pixel(bytes, (size_t)r * (size_t)box_w + (size_t)c, bpp),
                             check_reference_pixel(ref, r, c));
    check_report_pixels(&diff, box_w, box_h, ref);
}

void check_line_box(const struct line_box *line, int base_line, int line_height, const char *start)
{
    int want_base_line = line_box_base_line(line);
    int want_line_height = line_box_line_height(line);
    check_at_font();
    if (base_line != want_base_line)
        checker_report("base_line %d, expected %d (the deepest descent%s)", base_line, want_base_line, start);
    if (line_height != want_line_height)
        checker_report("line_height %d, expected %d (the highest top plus the deepest descent%s)", line_height,
                       want_line_height, start);
}

/* A count difference prints a line without raising mismatch_count, so the status tests both. Equal
   counts are not enough either: one expected letter refused and one unexpected letter accepted
   cancel out, and then the mismatches reported for them decide. */
int check_finish(const char *lookup, unsigned long accepted, unsigned long expected)
{
    check_at_font();
    if (accepted != expected)
        printf("%s accepts %lu letters, %lu are expected\n", lookup, accepted, expected);
    printf("checked %lu glyphs, %lu mismatches\n", accepted, mismatch_count);
    return mismatch_count == 0 && accepted == expected ? 0 : 1;
}
