/*
 * FreeType's idea of one letter at a generated font's size and depth, and the
 * descriptor rules a generated font follows, shared by the font checkers. It
 * sees no LVGL header, so the stand-in and the real LVGL checkers both use it.
 */
#ifndef GLYPHSMITH_TEST_GLYPH_REFERENCE_H
#define GLYPHSMITH_TEST_GLYPH_REFERENCE_H

#include <stdint.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#define GLYPH_REFERENCE_SPACE 0x20u
#define GLYPH_REFERENCE_MAX_FONTS 8

/* How a generated font spaces its letters (glyphsmith --metrics). */
enum glyph_metrics {
    GLYPH_METRICS_BOX, /* advance max(0, ofs_x + width), the space a box size/4 wide */
    GLYPH_METRICS_FONT /* the font's own hinted advance, the space FreeType's own (empty) box */
};

/* What FreeType says one letter looks like. */
struct glyph_reference {
    int width;
    int rows;
    int ofs_x;
    int ofs_y;
    int font_advance; /* the slot's hinted advance rounded to whole pixels: (advance.x + 32) >> 6 */
    uint8_t *pixels;  /* rows * width values, 0 .. 2^bpp - 1 */
    int trimmed;      /* the box is the ink's (glyph_reference_use_trimmed_boxes); as rendered it was: */
    int rendered_width, rendered_rows, rendered_ofs_x, rendered_ofs_y;
};

/* How glyphsmith --hinting loads the outlines: "font" (FreeType's default),
 * "light" (FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT) or "none"
 * (FT_LOAD_NO_HINTING); every later rendering uses it. Returns 0, or -1 for
 * another word. */
int glyph_reference_use_hinting(const char *mode);

/* Renders `code` with `face` (its pixel size already set to `size`) at `bpp`:
 * monochrome at 1 bpp, else gray reduced to the top `bpp` bits, loaded with
 * the flags glyphsmith loads with. The space letter gets no rows and a box
 * size/4 wide under GLYPH_METRICS_BOX, its outline's width (0) under
 * GLYPH_METRICS_FONT. Returns 0, or -1 after reporting
 * through checker_report why the letter cannot be compared. */
int glyph_reference_render_with(FT_Face face, uint32_t code, int size, int bpp, enum glyph_metrics metrics,
                                struct glyph_reference *ref);
/* glyph_reference_render_with under GLYPH_METRICS_BOX. */
int glyph_reference_render(FT_Face face, uint32_t code, int size, int bpp, struct glyph_reference *ref);
void glyph_reference_free(struct glyph_reference *ref);

/* With `on`, every later rendering drops the letter's empty edge rows and
 * columns, as a font that stores each glyph without them does (glyphsmith's
 * compressed forms, --binfont and --trim): the box becomes the smallest
 * holding every pixel that is not 0, the offsets move with it, and a letter
 * without ink gets a 0 x 0 box at offset 0, 0. The advances and the line box
 * stay those of the letter as rendered. */
void glyph_reference_use_trimmed_boxes(int on);

/* The advance a generated font stores: max(0, ofs_x + width) of the letter as rendered. */
int glyph_reference_advance(const struct glyph_reference *ref);
/* The advance under `metrics`: glyph_reference_advance, or the font's own. */
int glyph_reference_advance_by(const struct glyph_reference *ref, enum glyph_metrics metrics);

/* The fonts a generated font was made from: the main font first, then its
 * fallbacks in the order given, all at one pixel size. */
struct reference_fonts {
    FT_Library library;
    FT_Face faces[GLYPH_REFERENCE_MAX_FONTS];
    int count;
};
/* Opens each of `count` fonts at `size` pixels: face 0 of a file, or face N
 * for a name FILE#N that is no file itself (glyphsmith's FONT#N); returns 0, or -1
 * with `failed` naming the file that does not open. */
int reference_fonts_open(struct reference_fonts *fonts, const char *const *paths, int count, int size,
                         const char **failed);
void reference_fonts_close(struct reference_fonts *fonts);
/* The font a letter is drawn from: the first whose character map has a glyph
 * for `code`, or the main font (0, its missing-glyph shape) when none has;
 * `*mapped` tells which. */
int reference_fonts_pick(const struct reference_fonts *fonts, uint32_t code, int *mapped);

/* Whether a stored box width fits a glyph `width` pixels wide: the width
 * itself, or at 2 and 4 bpp that width rounded up to whole bytes. */
int glyph_box_width_fits(int box_w, int width, int bpp);

/* The line box the font's letters need: every letter with pixels lies between
 * the deepest descent and the highest top (both start at the baseline). */
struct line_box {
    int lowest;  /* lowest ofs_y, at most 0 */
    int highest; /* highest ofs_y + rows, at least 0 */
};
/* The line of `face` at its size: its ascender above and descender below the
 * baseline, rounded to whole pixels, as a line box to grow from. */
void line_box_start_at_font(struct line_box *box, FT_Face face);
/* Grows the box by the letter as rendered (not its trimmed box). */
void line_box_add(struct line_box *box, const struct glyph_reference *ref);
int line_box_base_line(const struct line_box *box);   /* max(0, -lowest) */
int line_box_line_height(const struct line_box *box); /* max(1, highest + base_line) */

/* Provided by the checker (font_check_common.c, or a drawing program of its
 * own): records one mismatch for the letter being checked. */
void checker_report(const char *format, ...);

#endif
