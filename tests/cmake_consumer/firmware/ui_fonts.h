/* The interface's fonts, as the rest of the firmware sees them. */
#ifndef UI_FONTS_H
#define UI_FONTS_H

#include "lvgl.h"

const lv_font_t *ui_fonts_main(void);
const lv_font_t *ui_fonts_packed(void);  /* compressed, 2 bpp */
const lv_font_t *ui_fonts_screen(void);  /* the letters of screen.c and i18n/ */
const lv_font_t *ui_fonts_flash(void);   /* external: read from its .bin through board_flash_read */
/* Whether the .bin in "flash" is the one ui_fonts_flash was written with. */
bool ui_fonts_flash_matches(void);

#endif
