#include "glyph_reference.h"

#include <stdlib.h>
#include <string.h>

/* Row r of a FreeType bitmap, whichever way its rows flow. */
static const uint8_t *bitmap_row(const FT_Bitmap *bitmap, int r)
{
    if (bitmap->pitch >= 0)
        return bitmap->buffer + (size_t)r * (size_t)bitmap->pitch;
    return bitmap->buffer + (size_t)(bitmap->rows - 1 - r) * (size_t)(-bitmap->pitch);
}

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
    FT_Int32 flags = FT_LOAD_RENDER | (bpp == 1 ? FT_LOAD_MONOCHROME : 0);
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap *bitmap = &slot->bitmap;

    memset(ref, 0, sizeof *ref);
    if (FT_Load_Char(face, code, flags) != 0) {
        checker_report("FreeType cannot load this letter, so it cannot be compared");
        return -1;
    }
    ref->ofs_x = (int)(slot->metrics.horiBearingX / 64);
    ref->ofs_y = (int)((slot->metrics.horiBearingY - slot->metrics.height) / 64);
    if (code == GLYPH_REFERENCE_SPACE) {
        ref->width = size / 4;
        return 0;
    }
    ref->width = (int)bitmap->width;
    ref->rows = (int)bitmap->rows;
    if (ref->rows == 0 || ref->width == 0)
        return 0;
    if (bitmap->pixel_mode != (bpp == 1 ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY)) {
        checker_report("FreeType renders this letter in pixel mode %d, which cannot be compared",
                       (int)bitmap->pixel_mode);
        return -1;
    }
    copy_pixels(bitmap, bpp, ref);
    return 0;
}

void glyph_reference_free(struct glyph_reference *ref)
{
    free(ref->pixels);
    ref->pixels = NULL;
}

int glyph_reference_advance(const struct glyph_reference *ref)
{
    return ref->ofs_x + ref->width > 0 ? ref->ofs_x + ref->width : 0;
}

int glyph_box_width_fits(int box_w, int width, int bpp)
{
    int per_byte = 8 / bpp;
    int rounded = (width + per_byte - 1) / per_byte * per_byte;
    if (box_w == width)
        return 1;
    return (bpp == 2 || bpp == 4) && box_w == rounded;
}

void line_box_add(struct line_box *box, const struct glyph_reference *ref)
{
    if (ref->rows == 0)
        return;
    if (ref->ofs_y < box->lowest)
        box->lowest = ref->ofs_y;
    if (ref->ofs_y + ref->rows > box->highest)
        box->highest = ref->ofs_y + ref->rows;
}

int line_box_base_line(const struct line_box *box)
{
    return box->lowest < 0 ? -box->lowest : 0;
}

int line_box_line_height(const struct line_box *box)
{
    int height = box->highest + line_box_base_line(box);
    return height > 1 ? height : 1;
}
