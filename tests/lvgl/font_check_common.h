/*
 * What the two font checkers share: check_font.c (against the stand-in
 * lvgl.h) and tests/real_lvgl/check_real_font.c (against a real LVGL release).
 * Their reporting, their command line, the files they read, the comparison of
 * a descriptor's box and of packed bitmap bits with FreeType, the line box and
 * the closing verdict. Like glyph_reference.h it sees no LVGL header, so one
 * object serves both; each checker keeps only how it asks its LVGL for a glyph.
 */
#ifndef GLYPHSMITH_TEST_FONT_CHECK_COMMON_H
#define GLYPHSMITH_TEST_FONT_CHECK_COMMON_H

#include <stddef.h>
#include <stdint.h>

#include "glyph_reference.h"

/* Every code the checkers ask a font for: 0 .. 0xFFFF. */
#define CHECK_CODE_COUNT 0x110000u  /* every code point; a checker scans the part it needs */

/* --- Reporting (checker_report itself is declared in glyph_reference.h) --- */

/* Names the program in the messages of check_fail_setup. */
void check_set_program(const char *program);
/* The letter the next mismatches belong to ("U+0041 'A': ..."). */
void check_at_code(uint32_t code);
/* The next mismatches belong to the font as a whole ("font: ..."). */
void check_at_font(void);
/* A text put before each mismatch from now on ("" for none). */
void check_set_context(const char *context);
/* How many mismatches were reported so far. */
unsigned long check_mismatch_count(void);
/* Prints the message under the program's name and exits with status 2: the
 * check cannot run. */
void check_fail_setup(const char *format, ...);

/* --- Command line --- */

struct check_args {
    const char *font_paths[GLYPH_REFERENCE_MAX_FONTS]; /* FONT_FILE, then any fallbacks */
    int font_count;
    int size;
    int bpp;
    const char *codes_path;
    const char *bin_path; /* --bin=PATH, NULL without */
};

/* A checker's own options: returns 1 when it takes `arg`, 0 when it does not
 * know it. */
typedef int (*check_own_option)(const char *arg, struct check_args *args, void *own);

/* Reads [OPTION]... FONT_FILE PIXEL_SIZE BPP EXPECTED_CODES. --bin=PATH and
 * --trimmed (the font stores each glyph without its empty edges: see
 * glyph_reference_use_trimmed_boxes) are known to both; any other option goes
 * to `own_option`. Fails the setup with
 * `usage` when the positional arguments are not four. */
void check_parse_args(int argc, char **argv, const char *usage, check_own_option own_option, void *own,
                      struct check_args *args);

/* --- Files --- */

/* Reads the expected letters (one decimal code point a line, blank lines
 * skipped, each below `code_count`) into `expected`, `code_count` flags;
 * returns how many. */
unsigned long check_load_expected_codes(const char *path, unsigned char *expected, unsigned long code_count);
/* Reads the .bin and serves it to the font's stub through bin_source_set;
 * returns it, to be freed after the font is read. */
uint8_t *check_serve_bin(const char *path);

/* --- Comparisons --- */

/* How a generated font's advance is expected to come out. */
enum check_advance {
    CHECK_ADVANCE_BOX,   /* max(0, ofs_x + width) */
    CHECK_ADVANCE_WIDTH, /* the glyph's width */
    CHECK_ADVANCE_FONT   /* the font's rounded hinted advance */
};

/* A descriptor's box, as both LVGLs describe it. */
struct check_box {
    long box_w, box_h, ofs_x, ofs_y, adv_w;
};

/* Compares the box with FreeType's letter; returns whether it allows a
 * bitmap comparison. The space letter's width is FreeType's box of it. */
int check_glyph_box(uint32_t code, const struct check_box *box, const struct glyph_reference *ref, int bpp,
                    enum check_advance advance);

/* The pixel FreeType expects at row r, column c: 0 past the glyph's width. */
unsigned check_reference_pixel(const struct glyph_reference *ref, int r, int c);

/* Pixel `index` of bits packed from the most significant bit, `bpp` a pixel. */
unsigned check_packed_pixel(const uint8_t *bytes, size_t index, int bpp);

/* Counts the pixels that disagree, keeping the first. */
struct check_pixel_diff {
    unsigned long count;
    int r, c;
    unsigned got, want;
};
void check_note_pixel(struct check_pixel_diff *diff, int r, int c, unsigned got, unsigned want);
/* Reports a bitmap with any differing pixel, in one line. */
void check_report_pixels(const struct check_pixel_diff *diff, long box_w, long box_h,
                         const struct glyph_reference *ref);

/* Compares a bitmap stored as LVGL's fonts store it (box_w pixels a row, rows
 * back to back, bpp bits a pixel from the most significant bit, no row
 * padding) with FreeType's pixels. */
void check_packed_bitmap(const uint8_t *bytes, long box_w, long box_h, const struct glyph_reference *ref, int bpp);

/* Compares the font's base_line and line_height with the line box its letters
 * need; `start` is put after the explanation (e.g. where the box starts). */
void check_line_box(const struct line_box *line, int base_line, int line_height, const char *start);

/* Prints the closing lines and returns the exit status: 0 when nothing was
 * reported and the font accepts exactly the expected letters, 1 otherwise.
 * `lookup` names the descriptor function in the count line. */
int check_finish(const char *lookup, unsigned long accepted, unsigned long expected);

#endif
