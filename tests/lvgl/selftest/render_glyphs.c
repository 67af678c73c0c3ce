/*
 * Prints FreeType's raw rendering of some letters, one line each:
 *   code width rows pitch horiBearingX horiBearingY height HEX
 * where HEX is the rows * |pitch| bytes of the bitmap buffer (or "-").
 * make_fonts.py turns this into fonts for the harness self-test.
 *
 * usage: render_glyphs FONT_FILE PIXEL_SIZE BPP CODE...
 */
#include <stdio.h>
#include <stdlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

int main(int argc, char **argv)
{
    FT_Library library;
    FT_Face face;
    int bpp;
    int i;

    if (argc < 5) {
        fprintf(stderr, "usage: render_glyphs FONT_FILE PIXEL_SIZE BPP CODE...\n");
        return 2;
    }
    bpp = atoi(argv[3]);
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        fprintf(stderr, "render_glyphs: cannot open %s\n", argv[1]);
        return 2;
    }
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)atoi(argv[2]));
    for (i = 4; i < argc; i++) {
        unsigned long code = strtoul(argv[i], NULL, 10);
        FT_GlyphSlot slot;
        size_t length;
        size_t k;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | (bpp == 1 ? FT_LOAD_MONOCHROME : 0)) != 0) {
            fprintf(stderr, "render_glyphs: cannot load %lu\n", code);
            return 1;
        }
        slot = face->glyph;
        printf("%lu %u %u %d %ld %ld %ld ", code, slot->bitmap.width, slot->bitmap.rows, slot->bitmap.pitch,
               (long)slot->metrics.horiBearingX, (long)slot->metrics.horiBearingY, (long)slot->metrics.height);
        length = (size_t)slot->bitmap.rows * (size_t)abs(slot->bitmap.pitch);
        if (length == 0)
            printf("-");
        for (k = 0; k < length; k++)
            printf("%02x", slot->bitmap.buffer[k]);
        printf("\n");
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
