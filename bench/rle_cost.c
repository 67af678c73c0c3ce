/*
 * rle_cost: fetches the bitmap of every letter of a list through LVGL's
 * lv_font_get_glyph_bitmap, for bench/core_cost.sh's rle mode, which counts
 * the instructions of each fetch in QEMU's trace (the calls between
 * mark_bitmap_begin and mark_bitmap_end, less an empty pair run first).
 *
 * Built one of two ways for the same letters (rle_codes[], rle_code_count):
 *   -DGS_RLE_BINFONT  the font is an LVGL binary font (glyphsmith --binfont
 *                     --compress) linked into the image as font_bin[] and
 *                     font_bin_size (tests/device/write_bin_image.sh); LVGL's
 *                     own loader reads it through an lv_fs driver over that
 *                     array (drive letter M), and LVGL's RLE decoder unpacks
 *                     each glyph
 *   -DFONT_OBJECT=f   the font is a generated C font (glyphsmith -c
 *                     --compress) whose own decoder unpacks each glyph
 *
 * Prints the letters found, the drawn ones (a non-empty box), their pixels
 * and a checksum (FNV-1a) of every unpacked bitmap in turn: in LVGL 9 the A8
 * rows LVGL draws from, in LVGL 8 the stored bits (box_w * box_h * bpp), so
 * the two builds' "letters" lines must be equal; then the bytes of LVGL's
 * heap that loading the font took (0 for a C font). Exit status 0 when the font loaded
 * and every drawn letter gave a bitmap, 1 otherwise.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "lvgl.h"

extern const uint32_t rle_codes[];
extern const uint32_t rle_code_count;

#define BITMAP_ROOM 4096u

#define MARK(name) void __attribute__((noinline)) name(void) { __asm__ volatile("" ::: "memory"); }
MARK(mark_bitmap_begin)
MARK(mark_bitmap_end)

static uint32_t fnv1a(uint32_t hash, const uint8_t *bytes, uint32_t count)
{
    while (count-- > 0) {
        hash ^= *bytes++;
        hash *= 16777619u;
    }
    return hash;
}

#ifdef GS_RLE_BINFONT
extern const uint8_t font_bin[];
extern const uint32_t font_bin_size;

/* One open file of drive M: the read position in font_bin. */
static uint32_t position;
static int opened;

static void *array_open(lv_fs_drv_t *drv, const char *path, lv_fs_mode_t mode)
{
    (void)drv;
    (void)path;
    if (mode != LV_FS_MODE_RD || opened)
        return NULL;
    opened = 1;
    position = 0;
    return &position;
}

static lv_fs_res_t array_close(lv_fs_drv_t *drv, void *file)
{
    (void)drv;
    (void)file;
    opened = 0;
    return LV_FS_RES_OK;
}

static lv_fs_res_t array_read(lv_fs_drv_t *drv, void *file, void *buf, uint32_t wanted, uint32_t *got)
{
    uint32_t left = font_bin_size - position;
    uint32_t count = wanted < left ? wanted : left;
    (void)drv;
    (void)file;
    memcpy(buf, font_bin + position, count);
    position += count;
    if (got != NULL)
        *got = count;
    return LV_FS_RES_OK;
}

static lv_fs_res_t array_seek(lv_fs_drv_t *drv, void *file, uint32_t pos, lv_fs_whence_t whence)
{
    uint32_t base = whence == LV_FS_SEEK_CUR ? position : whence == LV_FS_SEEK_END ? font_bin_size : 0;
    (void)drv;
    (void)file;
    if (base + pos > font_bin_size)
        return LV_FS_RES_INV_PARAM;
    position = base + pos;
    return LV_FS_RES_OK;
}

static lv_fs_res_t array_tell(lv_fs_drv_t *drv, void *file, uint32_t *pos)
{
    (void)drv;
    (void)file;
    *pos = position;
    return LV_FS_RES_OK;
}

static const lv_font_t *load_font(void)
{
    static lv_fs_drv_t drive;
    lv_fs_drv_init(&drive);
    drive.letter = 'M';
    drive.open_cb = array_open;
    drive.close_cb = array_close;
    drive.read_cb = array_read;
    drive.seek_cb = array_seek;
    drive.tell_cb = array_tell;
    lv_fs_drv_register(&drive);
#if LVGL_VERSION_MAJOR >= 9
    return lv_binfont_create("M:font.fnt");
#else
    return lv_font_load("M:font.fnt");
#endif
}
#else
#ifndef FONT_OBJECT
#error "compile with -DGS_RLE_BINFONT or -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif
extern const lv_font_t FONT_OBJECT;

static const lv_font_t *load_font(void)
{
    return &FONT_OBJECT;
}
#endif

/* The checksum of the letter's unpacked bitmap folded into *hash; 0 when the font gives none. */
static int fetch(const lv_font_t *font, uint32_t letter, lv_font_glyph_dsc_t *dsc, uint32_t *hash)
{
#if LVGL_VERSION_MAJOR >= 9
    static uint8_t room[BITMAP_ROOM];
    lv_draw_buf_t buf;
    const void *returned;
    uint32_t y;
    (void)font;
    (void)letter;
    if ((uint32_t)dsc->box_w * dsc->box_h > BITMAP_ROOM)
        return 0;
    memset(&buf, 0, sizeof buf);
    buf.header.w = dsc->box_w;
    buf.header.h = dsc->box_h;
    buf.header.cf = LV_COLOR_FORMAT_A8;
    buf.header.stride = dsc->box_w;
    buf.data = room;
    buf.data_size = BITMAP_ROOM;
    buf.unaligned_data = room;
    /* as LVGL's label drawing makes its glyph buffers */
    buf.handlers = lv_draw_buf_get_font_handlers();
    mark_bitmap_begin();
    returned = lv_font_get_glyph_bitmap(dsc, &buf);
    mark_bitmap_end();
    if (returned != &buf)
        return 0;
    for (y = 0; y < dsc->box_h; y++)
        *hash = fnv1a(*hash, room + y * dsc->box_w, dsc->box_w);
#else
    const uint8_t *bits;
    uint32_t bit_count = (uint32_t)dsc->box_w * dsc->box_h * (uint32_t)dsc->bpp;
    mark_bitmap_begin();
    bits = lv_font_get_glyph_bitmap(font, letter);
    mark_bitmap_end();
    if (bits == NULL)
        return 0;
    *hash = fnv1a(*hash, bits, bit_count / 8u);
    if (bit_count % 8u != 0) {
        /* the bits past the last pixel are no part of the glyph */
        uint8_t last = (uint8_t)(bits[bit_count / 8u] & (0xFFu << (8u - bit_count % 8u)));
        *hash = fnv1a(*hash, &last, 1);
    }
#endif
    return 1;
}

int main(void)
{
    const lv_font_t *font;
    lv_mem_monitor_t before, after;
    uint32_t i, found = 0, drawn = 0, pixels = 0, hash = 2166136261u;
    int failures = 0;

    lv_init();
    /* an empty pair first: what the marks cost themselves */
    mark_bitmap_begin();
    mark_bitmap_end();
    lv_mem_monitor(&before);
    font = load_font();
    lv_mem_monitor(&after);
    if (font == NULL) {
        printf("the font does not load\n");
        return 1;
    }
    for (i = 0; i < rle_code_count; i++) {
        lv_font_glyph_dsc_t dsc;
        memset(&dsc, 0, sizeof dsc);
        if (!lv_font_get_glyph_dsc(font, &dsc, rle_codes[i], 0))
            continue;
        found++;
        if (dsc.box_w == 0 || dsc.box_h == 0)
            continue;
        drawn++;
        pixels += (uint32_t)dsc.box_w * dsc.box_h;
        if (!fetch(font, rle_codes[i], &dsc, &hash)) {
            printf("%04lx gives no bitmap\n", (unsigned long)rle_codes[i]);
            failures++;
        }
    }
    printf("letters %lu found %lu drawn %lu pixels %lu bitmaps %08lx\n", (unsigned long)rle_code_count,
           (unsigned long)found, (unsigned long)drawn, (unsigned long)pixels, (unsigned long)hash);
    printf("heap_bytes %lu\n", (unsigned long)(before.free_size - after.free_size));
    printf("%s\n", failures == 0 ? "done" : "failed");
    return failures == 0 ? 0 : 1;
}
