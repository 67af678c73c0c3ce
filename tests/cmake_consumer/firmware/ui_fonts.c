#include "ui_fonts.h"
#include "ui_flash_font.h" /* written by glyphsmith_add_font (HEADER) */

/* Written by glyphsmith_add_font into the build tree. */
extern lv_font_t ui_font;
extern lv_font_t ui_font_packed;
extern lv_font_t ui_screen_font;

const lv_font_t *ui_fonts_main(void) { return &ui_font; }
const lv_font_t *ui_fonts_packed(void) { return &ui_font_packed; }
const lv_font_t *ui_fonts_screen(void) { return &ui_screen_font; }
const lv_font_t *ui_fonts_flash(void) { return &ui_flash_font; }
bool ui_fonts_flash_matches(void) { return ui_flash_font_bin_matches(); }
