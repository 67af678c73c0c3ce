/* Asks LVGL for every letter of its argument (UTF-8) in the interface font,
 * in its compressed form and in the external one (after checking that its
 * .bin is the one its stub was written with), or with --screen in the font
 * of the screen's sources: each must be there and, a blank aside, have a box
 * of ink. Prints the LVGL version, the letter count and the main font's
 * line height; exit status 1 when a letter is missing. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ui_fonts.h"

/* The code of the UTF-8 letter at *text, advancing it; 0 at the end. */
/* Whether `font` has `code` with ink (a blank needs none); names it when not. */
static int has_letter(const lv_font_t *font, const char *name, uint32_t code) {
    lv_font_glyph_dsc_t dsc;
    int found = lv_font_get_glyph_dsc(font, &dsc, code, 0);
    if (found && (code == ' ' || (dsc.box_w > 0 && dsc.box_h > 0))) return 1;
    printf("missing U+%04X in %s\n", (unsigned)code, name);
    return 0;
}

static uint32_t next_letter(const unsigned char **text) {
    const unsigned char *p = *text;
    uint32_t code = *p;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (code == 0) return 0;
    code &= extra == 0 ? 0x7F : 0x3F >> extra;
    for (++p; extra > 0 && (*p & 0xC0) == 0x80; --extra) code = (code << 6) | (*p++ & 0x3F);
    *text = p;
    return code;
}

int main(int argc, char **argv) {
    int screen = argc == 3 && strcmp(argv[1], "--screen") == 0;
    if (argc != 2 && !screen) {
        fprintf(stderr, "usage: check_ui_font [--screen] TEXT\n");
        return 2;
    }
    lv_init();
    if (!ui_fonts_flash_matches()) {
        printf("the external font's .bin is not the one its stub was written with\n");
        return 1;
    }
    const unsigned char *text = (const unsigned char *)argv[argc - 1];
    int letters = 0, missing = 0;
    for (uint32_t code; (code = next_letter(&text)) != 0; ++letters) {
        if (screen) {
            missing += !has_letter(ui_fonts_screen(), "ui_screen_font", code);
            continue;
        }
        missing += !has_letter(ui_fonts_main(), "ui_font", code);
        missing += !has_letter(ui_fonts_packed(), "ui_font_packed", code);
        missing += !has_letter(ui_fonts_flash(), "ui_flash_font", code);
    }
    printf("LVGL %d.%d.%d: %d letters, line height %d\n", LVGL_VERSION_MAJOR, LVGL_VERSION_MINOR,
           LVGL_VERSION_PATCH, letters, (int)ui_fonts_main()->line_height);
    return missing == 0 ? 0 : 1;
}
