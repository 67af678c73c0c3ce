/*
 * glyph_sums: one line per letter of a fixed list, naming what the generated
 * font FONT_OBJECT answers through its own lv_font_t callbacks, as LVGL's
 * lv_font_get_glyph_dsc and lv_font_get_glyph_bitmap call them: the
 * descriptor (advance, box, offsets, depth) and a checksum (FNV-1a) of the
 * bitmap: in LVGL 8 the stored bits (box_w * box_h * bpp bits), in LVGL 9 the A8 rows LVGL draws from (box_w bytes a row).
 *
 * The same source runs on the build machine and, cross-compiled, on a
 * Cortex-M core under QEMU (startup.c); the two outputs must be equal. A
 * binary-form font reads its .bin from a copy linked into the program
 * (flash_bin.c), after tests/lvgl/prepare_bin_stub.sh prepared its stub.
 *
 * Each letter's bitmap is fetched a second time, last letter first, so no
 * answer comes from what the preceding descriptor lookup left behind; both
 * fetches must agree.
 *
 * Exit status 0 when every letter printed and the fetches agreed, 1 otherwise.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "lvgl.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern lv_font_t FONT_OBJECT;

/* Reports the reads of the .bin that went wrong (flash_bin.c); 0 for a C-array font. */
unsigned long flash_bin_faults(void);

/* Printable ASCII, a few Han letters, and codes no font here has. */
static const uint32_t han_letters[] = {0x4E2D, 0x6587, 0x5B57, 0x4F60, 0x597D, 0x4E16, 0x754C, 0x9F99};
static const uint32_t absent_letters[] = {0x1F, 0x7F, 0x4E00, 0xFFFF};

#define MAX_LETTERS (95 + sizeof han_letters / sizeof han_letters[0] + sizeof absent_letters / sizeof absent_letters[0])
#define BITMAP_ROOM 4096u

/* Empty calls around each call of the font, where bench/core_cost.sh counts
 * the instructions between them in QEMU's trace; they change no result. */
#define MARK(name) void __attribute__((noinline)) name(void) { __asm__ volatile("" ::: "memory"); }
MARK(mark_dsc_begin)
MARK(mark_dsc_end)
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

static uint32_t letters[MAX_LETTERS];
static uint32_t first_sums[MAX_LETTERS];
static int found[MAX_LETTERS];

static uint32_t letter_list(void)
{
    uint32_t n = 0, i;
    for (i = 0x20; i <= 0x7E; i++)
        letters[n++] = i;
    for (i = 0; i < sizeof han_letters / sizeof han_letters[0]; i++)
        letters[n++] = han_letters[i];
    for (i = 0; i < sizeof absent_letters / sizeof absent_letters[0]; i++)
        letters[n++] = absent_letters[i];
    return n;
}

static int glyph_depth(const lv_font_glyph_dsc_t *dsc)
{
#if LVGL_VERSION_MAJOR >= 9
    switch (dsc->format) {
    case LV_FONT_GLYPH_FORMAT_A1: return 1;
    case LV_FONT_GLYPH_FORMAT_A2: return 2;
    case LV_FONT_GLYPH_FORMAT_A4: return 4;
    case LV_FONT_GLYPH_FORMAT_A8: return 8;
    default: return -(int)dsc->format;
    }
#else
    return dsc->bpp;
#endif
}

/* The bitmap's checksum; 0 with *ok cleared when the font gives none. */
static uint32_t bitmap_sum(uint32_t letter, lv_font_glyph_dsc_t *dsc, int *ok)
{
    uint32_t hash = 2166136261u;
#if LVGL_VERSION_MAJOR >= 9
    static uint8_t room[BITMAP_ROOM];
    lv_draw_buf_t buf;
    const void *returned;
    uint32_t y;
    (void)letter;
    if ((uint32_t)dsc->box_w * dsc->box_h > BITMAP_ROOM) {
        *ok = 0;
        return 0;
    }
    memset(&buf, 0, sizeof buf);
    memset(room, 0xA5, sizeof room);
    buf.header.w = dsc->box_w;
    buf.header.h = dsc->box_h;
    buf.header.cf = LV_COLOR_FORMAT_A8;
    buf.header.stride = dsc->box_w;
    buf.data = room;
    buf.data_size = BITMAP_ROOM;
    buf.unaligned_data = room;
    dsc->resolved_font = &FONT_OBJECT;
    mark_bitmap_begin();
    returned = FONT_OBJECT.get_glyph_bitmap(dsc, &buf);
    mark_bitmap_end();
    if (returned != &buf) {
        *ok = 0;
        return 0;
    }
    for (y = 0; y < dsc->box_h; y++)
        hash = fnv1a(hash, room + y * dsc->box_w, dsc->box_w);
#else
    const uint8_t *bits;
    mark_bitmap_begin();
    bits = FONT_OBJECT.get_glyph_bitmap(&FONT_OBJECT, letter);
    mark_bitmap_end();
    if (bits == NULL) {
        *ok = 0;
        return 0;
    }
    {
        /* the bits past the last pixel are no part of the glyph: LVGL 8 never
         * reads them, and an unpacked glyph leaves them as they were */
        uint32_t bit_count = (uint32_t)dsc->box_w * dsc->box_h * (uint32_t)dsc->bpp;
        uint8_t last;
        hash = fnv1a(hash, bits, bit_count / 8u);
        if (bit_count % 8u != 0) {
            last = (uint8_t)(bits[bit_count / 8u] & (0xFFu << (8u - bit_count % 8u)));
            hash = fnv1a(hash, &last, 1);
        }
    }
#endif
    return hash;
}

static int describe(uint32_t letter, lv_font_glyph_dsc_t *dsc)
{
    memset(dsc, 0xFF, sizeof *dsc);  /* LVGL's own callers pass one uninitialised */
#if LVGL_VERSION_MAJOR >= 9
    dsc->resolved_font = &FONT_OBJECT;
#endif
    {
        int found_letter;
        mark_dsc_begin();
        found_letter = FONT_OBJECT.get_glyph_dsc(&FONT_OBJECT, dsc, letter, 0);
        mark_dsc_end();
        return found_letter;
    }
}

int main(void)
{
    uint32_t count = letter_list(), i;
    int failures = 0;
    lv_font_glyph_dsc_t dsc;

    /* an empty pair first: what the marks cost themselves */
    mark_dsc_begin();
    mark_dsc_end();
    printf("line_height %d base_line %d\n", (int)FONT_OBJECT.line_height, (int)FONT_OBJECT.base_line);
    for (i = 0; i < count; i++) {
        int ok = 1;
        uint32_t sum = 0;
        found[i] = describe(letters[i], &dsc);
        if (!found[i]) {
            printf("%04lx none\n", (unsigned long)letters[i]);
            continue;
        }
        if (dsc.box_w != 0 && dsc.box_h != 0)
            sum = bitmap_sum(letters[i], &dsc, &ok);
        first_sums[i] = sum;
        printf("%04lx adv %d box %dx%d ofs %d,%d bpp %d bitmap %s%08lx\n", (unsigned long)letters[i], (int)dsc.adv_w,
               (int)dsc.box_w, (int)dsc.box_h, (int)dsc.ofs_x, (int)dsc.ofs_y, glyph_depth(&dsc), ok ? "" : "missing ",
               (unsigned long)sum);
        if (!ok)
            failures++;
    }
    for (i = count; i-- > 0;) {
        int ok = 1;
        uint32_t sum;
        if (!found[i] || !describe(letters[i], &dsc) || dsc.box_w == 0 || dsc.box_h == 0)
            continue;
        sum = bitmap_sum(letters[i], &dsc, &ok);
        if (!ok || sum != first_sums[i]) {
            printf("%04lx refetched bitmap %08lx differs\n", (unsigned long)letters[i], (unsigned long)sum);
            failures++;
        }
    }
    if (flash_bin_faults() != 0) {
        printf("bad reads of the .bin: %lu\n", flash_bin_faults());
        failures++;
    }
    printf("%s\n", failures == 0 ? "done" : "failed");
    return failures == 0 ? 0 : 1;
}
