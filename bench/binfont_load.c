/*
 * Loads one LVGL binary font (glyphsmith --binfont) with LVGL's own loader
 * through tests/real_lvgl/loaded_binfont.c, which prints on standard error
 *
 *   binfont: READS lv_fs_read calls, HEAP heap bytes
 *
 * GS_BINFONT names the file. Exit status 2 when LVGL does not load it.
 */
#include "lvgl.h"

lv_font_t *loaded_binfont(void);

int main(void)
{
    lv_init();
    return loaded_binfont() != NULL ? 0 : 2;
}
