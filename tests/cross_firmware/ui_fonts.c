/* The firmware's access to its generated font. */
#include "lvgl.h"

extern const lv_font_t ui_font;

const lv_font_t *ui_fonts_default(void)
{
    return &ui_font;
}
