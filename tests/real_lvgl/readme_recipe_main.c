/*
 * Runs one of the README's recipes on real LVGL 9: lv_init, a memory display,
 * the recipe's own ui_init() as the README writes it, one refresh; then every
 * label on the screen is checked: each letter of its text has a glyph in the
 * label's font (no placeholder), and the label drew ink. Prints one line per
 * label, the heap LVGL used, and writes the picture.
 *
 * The recipe's hardware is stood in for here: spi_flash_read() reads the
 * "flash" from the file GS_FLASH_IMAGE, whose byte 0 lies at GS_FLASH_BASE.
 *
 * usage: readme_recipe PICTURE.pgm
 * Exit status 0 when there is a label and every one passes, 1 otherwise.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "lvgl.h"
#include "memory_display.h"

#ifndef GS_FLASH_IMAGE
#define GS_FLASH_IMAGE "flash.bin"
#endif
#ifndef GS_FLASH_BASE
#define GS_FLASH_BASE 0u
#endif

enum { kWidth = 360, kHeight = 48 };

void ui_init(void);

int spi_flash_read(uint32_t address, void *buf, uint32_t len);

/* External flash: erased bytes (0xFF) wherever the image has none. */
int spi_flash_read(uint32_t address, void *buf, uint32_t len)
{
    static FILE *image;
    memset(buf, 0xFF, len);
    if (image == NULL)
        image = fopen(GS_FLASH_IMAGE, "rb");
    if (image == NULL || address < GS_FLASH_BASE)
        return -1;
    if (fseek(image, (long)(address - GS_FLASH_BASE), SEEK_SET) != 0)
        return -1;
    size_t got = fread(buf, 1, len, image);
    (void)got; /* past the image's end the flash reads erased */
    return 0;
}

/* The UTF-8 letter at text[*i], *i moved past it. */
static uint32_t next_letter(const char *text, uint32_t *i)
{
    const unsigned char *p = (const unsigned char *)text + *i;
    uint32_t letter = p[0], length = 1;
    if (p[0] >= 0xF0) letter = p[0] & 0x07, length = 4;
    else if (p[0] >= 0xE0) letter = p[0] & 0x0F, length = 3;
    else if (p[0] >= 0xC0) letter = p[0] & 0x1F, length = 2;
    for (uint32_t k = 1; k < length && p[k] != '\0'; k++)
        letter = letter << 6 | (p[k] & 0x3F);
    *i += length;
    return letter;
}

/* Letters of `text` the font has no glyph of its own for; the first one in *first. */
static int missing_letters(const lv_font_t *font, const char *text, uint32_t *first)
{
    int missing = 0;
    uint32_t i = 0;
    while (text[i] != '\0') {
        uint32_t letter = next_letter(text, &i);
        uint32_t after = i;
        uint32_t next = text[i] != '\0' ? next_letter(text, &after) : 0;
        lv_font_glyph_dsc_t dsc;
        memset(&dsc, 0, sizeof dsc);
        if (letter == ' ' || letter == '\n')
            continue;
        if (!lv_font_get_glyph_dsc(font, &dsc, letter, next) || dsc.is_placeholder) {
            if (missing++ == 0)
                *first = letter;
        }
    }
    return missing;
}

/* Pixels of the label's area that are not white. */
static long ink_of(lv_obj_t *label, const uint8_t *frame)
{
    lv_area_t area;
    lv_obj_get_coords(label, &area);
    long ink = 0;
    for (int y = area.y1 < 0 ? 0 : area.y1; y <= area.y2 && y < kHeight; y++)
        for (int x = area.x1 < 0 ? 0 : area.x1; x <= area.x2 && x < kWidth; x++)
            ink += frame[(size_t)y * kWidth + x] < 128;
    return ink;
}

int main(int argc, char **argv)
{
    static uint8_t frame[kWidth * kHeight];
    if (argc != 2) {
        fprintf(stderr, "usage: readme_recipe PICTURE.pgm\n");
        return 2;
    }
    lv_init();
    if (memory_display_create(kWidth, kHeight, frame) != 0) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    ui_init();
    lv_obj_t *screen = lv_screen_active();
    /* Labels one under the other, so none hides another. */
    lv_obj_set_flex_flow(screen, LV_FLEX_FLOW_COLUMN);
    lv_refr_now(NULL);

    int labels = 0, failed = 0;
    for (uint32_t i = 0; i < lv_obj_get_child_count(screen); i++) {
        lv_obj_t *child = lv_obj_get_child(screen, (int32_t)i);
        if (!lv_obj_check_type(child, &lv_label_class))
            continue;
        labels++;
        const char *text = lv_label_get_text(child);
        const lv_font_t *font = lv_obj_get_style_text_font(child, LV_PART_MAIN);
        uint32_t first = 0;
        int missing = missing_letters(font, text, &first);
        long ink = ink_of(child, frame);
        printf("label \"%s\": %d letters without a glyph", text, missing);
        if (missing > 0)
            printf(" (the first U+%04X)", (unsigned)first);
        printf(", %ld pixels of ink\n", ink);
        if (missing > 0 || ink == 0)
            failed++;
    }
    lv_mem_monitor_t heap;
    lv_mem_monitor(&heap);
    printf("heap: %lu bytes used at most of %lu\n", (unsigned long)heap.max_used,
           (unsigned long)heap.total_size);
    if (memory_display_write_pgm(argv[1]) != 0)
        fprintf(stderr, "cannot write %s\n", argv[1]);
    if (labels == 0)
        printf("no label on the screen\n");
    return labels > 0 && failed == 0 ? 0 : 1;
}
