/*
 * loaded_binfont: hands check_real_font.c and draw_label.c an LVGL binary font
 * (glyphsmith --binfont) loaded by LVGL's own loader, lv_font_load in LVGL 8
 * and lv_binfont_create in LVGL 9, in place of a compiled font object.
 *
 * Build the checker or the drawer with -DFONT_OBJECT='(*loaded_binfont())'
 * and this file: their `extern lv_font_t FONT_OBJECT;` then declares this
 * function, and every use of the object goes through the loaded font. The
 * file is loaded at the first use (after lv_init) from the path in the
 * environment variable GS_BINFONT, through a file-system driver of its own
 * (letter S, over stdio) that counts its read calls: with no cache in the
 * driver each is one lv_fs_read of the loader. Standard error gets the line
 *
 *   binfont: READS lv_fs_read calls, HEAP heap bytes
 *
 * (HEAP the bytes of LVGL's heap in use after loading less before). A font
 * that does not load ends the program with exit status 2.
 */
#include <stdio.h>
#include <stdlib.h>

#include "lvgl.h"

static unsigned long read_calls;
static lv_fs_drv_t stdio_drive;

static void *open_file(lv_fs_drv_t *drv, const char *path, lv_fs_mode_t mode)
{
    (void)drv;
    (void)mode;
    return fopen(path, "rb");
}

static lv_fs_res_t close_file(lv_fs_drv_t *drv, void *file)
{
    (void)drv;
    return fclose(file) == 0 ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}

/* A short read is an error: LVGL's loader does not look at the count read. */
static lv_fs_res_t read_file(lv_fs_drv_t *drv, void *file, void *buf, uint32_t btr, uint32_t *br)
{
    size_t got;
    (void)drv;
    read_calls++;
    got = fread(buf, 1, btr, file);
    if (br != NULL)
        *br = (uint32_t)got;
    return got == btr ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}

static lv_fs_res_t seek_file(lv_fs_drv_t *drv, void *file, uint32_t pos, lv_fs_whence_t whence)
{
    int origin = whence == LV_FS_SEEK_SET ? SEEK_SET : whence == LV_FS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    (void)drv;
    return fseek(file, (long)pos, origin) == 0 ? LV_FS_RES_OK : LV_FS_RES_UNKNOWN;
}

static lv_fs_res_t tell_file(lv_fs_drv_t *drv, void *file, uint32_t *pos)
{
    (void)drv;
    *pos = (uint32_t)ftell(file);
    return LV_FS_RES_OK;
}

static size_t heap_in_use(void)
{
    lv_mem_monitor_t monitor;
    lv_mem_monitor(&monitor);
    return monitor.total_size - monitor.free_size;
}

lv_font_t *loaded_binfont(void)
{
    static lv_font_t *font;
    static char path[4096];
    const char *file = getenv("GS_BINFONT");
    size_t before;

    if (font != NULL)
        return font;
    if (file == NULL || snprintf(path, sizeof path, "S:%s", file) >= (int)sizeof path) {
        fprintf(stderr, "loaded_binfont: set GS_BINFONT to the font file\n");
        exit(2);
    }
    lv_fs_drv_init(&stdio_drive);
    stdio_drive.letter = 'S';
    stdio_drive.open_cb = open_file;
    stdio_drive.close_cb = close_file;
    stdio_drive.read_cb = read_file;
    stdio_drive.seek_cb = seek_file;
    stdio_drive.tell_cb = tell_file;
    lv_fs_drv_register(&stdio_drive);

    before = heap_in_use();
#if LVGL_VERSION_MAJOR >= 9
    font = lv_binfont_create(path);
#else
    font = lv_font_load(path);
#endif
    if (font == NULL) {
        fprintf(stderr, "loaded_binfont: LVGL does not load %s (after %lu reads)\n", file, read_calls);
        exit(2);
    }
    fprintf(stderr, "binfont: %lu lv_fs_read calls, %lu heap bytes\n", read_calls,
            (unsigned long)(heap_in_use() - before));
    return font;
}
