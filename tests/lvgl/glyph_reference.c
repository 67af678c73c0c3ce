/*
 * Renders a letter with FreeType and reduces it to the box, offsets, advance and bpp-deep pixels
 * that a font's stored glyph is compared with. Faces are opened by reference_fonts_open,
 * glyph_reference_render_with fills a struct glyph_reference for one letter, and line_box_add
 * gathers the vertical extent of the letters given to it. Two file-level settings, the hinting
 * flags and trimmed boxes, affect later renders and so belong before the first one. The rendered_*
 * fields keep the box from before trimming, which the advance and the line box use. Pixels belong
 * to the caller until glyph_reference_free.
 */
#include "glyph_reference.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Zero loads with the font's own hinting and also makes render_as_rendered take offsets from the
   glyph metrics instead of the bitmap position. */
static FT_Int32 hinting_flags = 0;
static int trimmed_boxes = 0;

static void drop_empty_edges(struct glyph_reference *ref);

void glyph_reference_use_trimmed_boxes(int on)
{
    trimmed_boxes = on;
}

int glyph_reference_use_hinting(const char *mode)
{
    if (strcmp(mode, "font") == 0)
        hinting_flags = 0;
    else if (strcmp(mode, "light") == 0)
        hinting_flags = FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
    else if (strcmp(mode, "none") == 0)
        hinting_flags = FT_LOAD_NO_HINTING;
    else
        return -1;
    return 0;
}

/* Row r of a FreeType bitmap, whichever way its rows flow. */
static const uint8_t *bitmap_row(const FT_Bitmap *bitmap, int r)
{
    if (bitmap->pitch >= 0)
        return bitmap->buffer + (size_t)r * (size_t)bitmap->pitch;
    /* A negative pitch stores the bottom row first: with 3 rows and pitch -4, row 0 starts at byte
       8. */
    return bitmap->buffer + (size_t)(bitmap->rows - 1 - r) * (size_t)(-bitmap->pitch);
}

/* Needs nonzero rows and width, since malloc(0) may return NULL and would abort. Mono bitmaps hold
   eight pixels a byte, the leftmost in the top bit; gray values keep their top bpp bits, so 200 at
   4 bpp becomes 12. */
static void copy_pixels(const FT_Bitmap *bitmap, int bpp, struct glyph_reference *ref)
{
    int r, c;
    ref->pixels = malloc((size_t)ref->rows * (size_t)ref->width);
    if (ref->pixels == NULL)
        abort();
    for (r = 0; r < ref->rows; r++) {
        const uint8_t *row = bitmap_row(bitmap, r);
        for (c = 0; c < ref->width; c++) {
            uint8_t value;
            if (bpp == 1)
                value = (uint8_t)((row[c / 8] >> (7 - c % 8)) & 1);
            else
                value = (uint8_t)(row[c] >> (8 - bpp));
            ref->pixels[(size_t)r * (size_t)ref->width + (size_t)c] = value;
        }
    }
}

int glyph_reference_render(FT_Face face, uint32_t code, int size, int bpp, struct glyph_reference *ref)
{
    return glyph_reference_render_with(face, code, size, bpp, GLYPH_METRICS_BOX, ref);
}

static int render_as_rendered(FT_Face face, uint32_t code, int size, int bpp, enum glyph_metrics metrics,
                              struct glyph_reference *ref)
{
    /* FT_LOAD_COLOR as glyphsmith loads: it leaves an outline font's glyphs
     * alone, but the hinted advance must come from the same load */
    FT_Int32 flags = FT_LOAD_COLOR | hinting_flags | (bpp == 1 ? FT_LOAD_MONOCHROME : 0);
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap *bitmap = &slot->bitmap;

    memset(ref, 0, sizeof *ref);
    /* rendered in its own call: FT_LOAD_RENDER would draw a light-hinted
     * glyph in gray whatever FT_LOAD_MONOCHROME says */
    if (FT_Load_Char(face, code, flags) != 0 ||
        (slot->format == FT_GLYPH_FORMAT_OUTLINE &&
         FT_Render_Glyph(slot, bpp == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)) {
        checker_report("FreeType cannot load this letter, so it cannot be compared");
        return -1;
    }
    if (hinting_flags == 0) {
        /* Metrics are in 1/64 pixel. A horiBearingY of 640 with height 832 gives (640 - 832) / 64
           = -3: the box ends three pixels below the baseline. */
        ref->ofs_x = (int)(slot->metrics.horiBearingX / 64);
        ref->ofs_y = (int)((slot->metrics.horiBearingY - slot->metrics.height) / 64);
    } else {  /* where FreeType put the bitmap: the bearings of an unhinted outline are fractional */
        ref->ofs_x = slot->bitmap_left;
        ref->ofs_y = slot->bitmap_top - (int)slot->bitmap.rows;
    }
    /* Adding half a pixel (32) rounds to the nearest: 600 becomes 632 >> 6 = 9. */
    ref->font_advance = (int)((slot->advance.x + 32) >> 6);
    if (code == GLYPH_REFERENCE_SPACE) {
        /* under its own metrics the space keeps its outline's extent, 0 x 0:
         * the monochrome rasteriser's blank 1 x 1 bitmap of an empty outline
         * is no box */
        ref->width = metrics == GLYPH_METRICS_BOX ? size / 4 : (int)(slot->metrics.width / 64);
        return 0;
    }
    ref->width = (int)bitmap->width;
    ref->rows = (int)bitmap->rows;
    if (ref->rows == 0 || ref->width == 0)
        return 0;
    /* copy_pixels reads single bits or gray bytes, so other layouts, such as the colour bitmaps
       FT_LOAD_COLOR allows, must stop here. */
    if (bitmap->pixel_mode != (bpp == 1 ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY)) {
        checker_report("FreeType renders this letter in pixel mode %d, which cannot be compared",
                       (int)bitmap->pixel_mode);
        return -1;
    }
    copy_pixels(bitmap, bpp, ref);
    return 0;
}

int glyph_reference_render_with(FT_Face face, uint32_t code, int size, int bpp, enum glyph_metrics metrics,
                                struct glyph_reference *ref)
{
    int status = render_as_rendered(face, code, size, bpp, metrics, ref);
    ref->rendered_width = ref->width;
    ref->rendered_rows = ref->rows;
    ref->rendered_ofs_x = ref->ofs_x;
    ref->rendered_ofs_y = ref->ofs_y;
    if (status == 0 && trimmed_boxes)
        drop_empty_edges(ref);
    return status;
}

void glyph_reference_free(struct glyph_reference *ref)
{
    free(ref->pixels);
    ref->pixels = NULL;
}

/* The box of the letter's ink, its pixels and offsets with it. */
static void drop_empty_edges(struct glyph_reference *ref)
{
    int left = ref->width, right = -1, top = ref->rows, bottom = -1, r, c, width, rows;
    uint8_t *kept = NULL;
    ref->trimmed = 1;
    for (r = 0; r < ref->rows && ref->pixels != NULL; r++)
        for (c = 0; c < ref->width; c++) {
            if (ref->pixels[(size_t)r * (size_t)ref->width + (size_t)c] == 0)
                continue;
            left = c < left ? c : left;
            right = c > right ? c : right;
            top = r < top ? r : top;
            bottom = r;
        }
    if (bottom < 0) {
        free(ref->pixels);
        ref->pixels = NULL;
        /* A blank letter gets an empty box at the origin; its rendered_* values stay, and with
           them the advance computed from them. */
        ref->width = ref->rows = ref->ofs_x = ref->ofs_y = 0;
        return;
    }
    width = right - left + 1;
    rows = bottom - top + 1;
    kept = malloc((size_t)width * (size_t)rows);
    if (kept == NULL)
        abort();
    for (r = 0; r < rows; r++)
        memcpy(kept + (size_t)r * (size_t)width, ref->pixels + (size_t)(top + r) * (size_t)ref->width + (size_t)left,
               (size_t)width);
    free(ref->pixels);
    ref->pixels = kept;
    ref->ofs_x += left;
    /* ofs_y places the box's bottom relative to the baseline, so the empty rows below the ink are
       added: 10 rows with bottom 7 raise it by 2. This needs the old ref->rows and must come
       before its update. */
    ref->ofs_y += ref->rows - 1 - bottom;
    ref->width = width;
    ref->rows = rows;
}

int glyph_reference_advance(const struct glyph_reference *ref)
{
    int end = ref->rendered_ofs_x + ref->rendered_width;
    return end > 0 ? end : 0;
}

int glyph_reference_advance_by(const struct glyph_reference *ref, enum glyph_metrics metrics)
{
    return metrics == GLYPH_METRICS_FONT ? ref->font_advance : glyph_reference_advance(ref);
}

/* Face N of FILE#N when FILE#N itself does not open as a file; the file name goes into `file`. */
static FT_Long face_of_name(const char *name, char *file, size_t room)
{
    const char *mark = strrchr(name, '#');
    FILE *whole;
    size_t digits;
    if (snprintf(file, room, "%s", name) >= (int)room || mark == NULL || mark == name || mark[1] == '\0')
        return 0;
    digits = strspn(mark + 1, "0123456789");
    if (mark[1 + digits] != '\0' || digits > 5)
        return 0;
    /* A file whose real name ends in #N wins over the face notation. Otherwise fonts.ttc#2 becomes
       file fonts.ttc with index 2. */
    whole = fopen(name, "rb");
    if (whole != NULL) {
        fclose(whole);
        return 0;
    }
    file[mark - name] = '\0';
    return strtol(mark + 1, NULL, 10);
}

int reference_fonts_open(struct reference_fonts *fonts, const char *const *paths, int count, int size,
                         const char **failed)
{
    char file[4096];
    memset(fonts, 0, sizeof *fonts);
    *failed = NULL;
    if (count < 1 || count > GLYPH_REFERENCE_MAX_FONTS || FT_Init_FreeType(&fonts->library) != 0)
        return -1;
    /* count rises after a face is fully opened, so reference_fonts_close releases just the
       complete ones; a face that fails at the size step is freed here first, while its library
       still exists. */
    for (; fonts->count < count; fonts->count++) {
        FT_Face *face = &fonts->faces[fonts->count];
        FT_Long index = face_of_name(paths[fonts->count], file, sizeof file);
        if (FT_New_Face(fonts->library, file, index, face) != 0 ||
            FT_Set_Pixel_Sizes(*face, 0, (FT_UInt)size) != 0) {
            *failed = paths[fonts->count];
            if (*face != NULL)
                FT_Done_Face(*face);
            *face = NULL;
            reference_fonts_close(fonts);
            return -1;
        }
    }
    return 0;
}

void reference_fonts_close(struct reference_fonts *fonts)
{
    int i;
    /* Faces go before the library, because FT_Done_FreeType destroys the faces it still holds. */
    for (i = 0; i < fonts->count; i++)
        FT_Done_Face(fonts->faces[i]);
    if (fonts->library != NULL)
        FT_Done_FreeType(fonts->library);
    memset(fonts, 0, sizeof *fonts);
}

int reference_fonts_pick(const struct reference_fonts *fonts, uint32_t code, int *mapped)
{
    /* Order decides: the first font that maps the code wins. With none, index 0 is returned and
       *mapped is 0, so callers tell the two cases apart by *mapped. */
    int i;
    for (i = 0; i < fonts->count; i++) {
        if (FT_Get_Char_Index(fonts->faces[i], code) != 0) {
            *mapped = 1;
            return i;
        }
    }
    *mapped = 0;
    return 0;
}

/* The stored width may be the glyph's own or, at 2 and 4 bpp, rounded up to fill whole bytes:
   width 5 allows 5 or 6 at 4 bpp, and 5 or 8 at 2 bpp. */
int glyph_box_width_fits(int box_w, int width, int bpp)
{
    int per_byte = 8 / bpp;
    int rounded = (width + per_byte - 1) / per_byte * per_byte;
    if (box_w == width)
        return 1;
    return (bpp == 2 || bpp == 4) && box_w == rounded;
}

void line_box_start_at_font(struct line_box *box, FT_Face face)
{
    const FT_Size_Metrics *metrics = &face->size->metrics;
    box->highest = (int)((metrics->ascender + 32) >> 6);
    /* A descender below the baseline is negative, so it is negated to round its size to the
       nearest: -230 becomes 262 >> 6 = 4, stored as -4. */
    box->lowest = -(int)((-metrics->descender + 32) >> 6);
}

void line_box_add(struct line_box *box, const struct glyph_reference *ref)
{
    if (ref->rendered_rows == 0)
        return;
    if (ref->rendered_ofs_y < box->lowest)
        box->lowest = ref->rendered_ofs_y;
    if (ref->rendered_ofs_y + ref->rendered_rows > box->highest)
        box->highest = ref->rendered_ofs_y + ref->rendered_rows;
}

int line_box_base_line(const struct line_box *box)
{
    return box->lowest < 0 ? -box->lowest : 0;
}

int line_box_line_height(const struct line_box *box)
{
    /* With highest 12 and lowest -3 the height is 15. A zeroed box that no letter has changed
       would give 0, so 1 is the least returned. */
    int height = box->highest + line_box_base_line(box);
    return height > 1 ? height : 1;
}
