/*
 * The .bin of a binary-form font as a device holds it: linked into the image
 * as a constant array (font_bin and font_bin_size, written by
 * run_device_case.sh from the .bin glyphsmith wrote). The prepared stub's
 * __user_font_getdata calls checker_getdata, which copies the bytes asked for
 * into the font's buffer; a read outside the .bin or larger than the buffer
 * is counted and served only in part.
 */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "lvgl.h"
#include "bin_source.h"

#ifdef GS_FLASH_BIN
extern const uint8_t font_bin[];
extern const uint32_t font_bin_size;
#endif

static unsigned long faults;

unsigned long flash_bin_faults(void)
{
    return faults;
}

uint8_t *checker_getdata(int offset, int size, uint8_t *buf, size_t buf_size)
{
#ifdef GS_FLASH_BIN
    size_t wanted = size < 0 ? 0 : (size_t)size;
    if (offset < 0 || size < 0 || wanted > buf_size || (uint32_t)offset > font_bin_size ||
        wanted > font_bin_size - (uint32_t)offset) {
        faults++;
        return buf;
    }
    memcpy(buf, font_bin + offset, wanted);
#else
    (void)offset;
    (void)size;
    (void)buf_size;
    faults++;
#endif
    return buf;
}

#if LVGL_VERSION_MAJOR >= 9 && !defined(GS_LVGL_LINKED)
/* LVGL 9's own calls the flush_cache_cb of the draw buffer handlers when one
 * is set, as a display with a data cache sets it; these cores have none, and
 * the test links no more of LVGL than the headers (a program linked with
 * LVGL's library, -DGS_LVGL_LINKED, has LVGL's own). */
void lv_draw_buf_flush_cache(const lv_draw_buf_t *draw_buf, const lv_area_t *area)
{
    (void)draw_buf;
    (void)area;
}
#endif
