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

/* What FreeType says one letter looks like. */
struct glyph_reference {
    int width;
    int rows;
    int ofs_x;
    int ofs_y;
    uint8_t *pixels; /* rows * width values, 0 .. 2^bpp - 1 */
};

/* Renders `code` with `face` (its pixel size already set to `size`) at `bpp`:
 * monochrome at 1 bpp, else gray reduced to the top `bpp` bits. The space
 * letter gets a box size/4 wide and 0 high. Returns 0, or -1 after reporting
 * through checker_report why the letter cannot be compared. */
int glyph_reference_render(FT_Face face, uint32_t code, int size, int bpp, struct glyph_reference *ref);
void glyph_reference_free(struct glyph_reference *ref);

/* The advance a generated font stores: max(0, ofs_x + width). */
int glyph_reference_advance(const struct glyph_reference *ref);

/* Whether a stored box width fits a glyph `width` pixels wide: the width
 * itself, or at 2 and 4 bpp that width rounded up to whole bytes. */
int glyph_box_width_fits(int box_w, int width, int bpp);

/* The line box the font's letters need: every letter with pixels lies between
 * the deepest descent and the highest top (both start at the baseline). */
struct line_box {
    int lowest;  /* lowest ofs_y, at most 0 */
    int highest; /* highest ofs_y + rows, at least 0 */
};
void line_box_add(struct line_box *box, const struct glyph_reference *ref);
int line_box_base_line(const struct line_box *box);   /* max(0, -lowest) */
int line_box_line_height(const struct line_box *box); /* max(1, highest + base_line) */

/* Provided by the checker: records one mismatch for the letter being checked. */
void checker_report(const char *format, ...);

#endif
