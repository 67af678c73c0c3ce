/*
 * The level-0 lookups of a binary-form font (the C text glyphsmith
 * generates, prepared by tests/lvgl/prepare_bin_stub.sh and compiled as C
 * with the sanitizers, against the LVGL 8 stand-in header) over damaged and
 * random .bin images, as external flash holds them.
 *
 * Input: byte 0 bit 0 picks the font (0 plain, 1 --compress); the rest is
 * the .bin image. Reads are served exactly as asked, 0xFF past the end of the
 * image (erased flash). A read larger than the stub's buffer, a read at a
 * negative offset, or any read past a buffer (AddressSanitizer) is a finding.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "bin_source.h"

extern lv_font_t level0_plain;
extern lv_font_t level0_packed;

static const uint8_t *image;
static size_t image_length;

uint8_t *checker_getdata(int offset, int size, uint8_t *buf, size_t buf_size)
{
    size_t i;
    if (offset < 0 || size < 0 || (size_t)size > buf_size) {
        fprintf(stderr, "fuzz check failed: read of %d bytes at offset %d, the stub's buffer holds %lu\n", size,
                offset, (unsigned long)buf_size);
        abort();
    }
    for (i = 0; i < (size_t)size; i++)
        buf[i] = (size_t)offset + i < image_length ? image[(size_t)offset + i] : 0xFF;
    return buf;
}

static volatile uint32_t sink;

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lv_font_t *font;
    uint32_t code;
    if (size < 1)
        return 0;
    font = data[0] & 1 ? &level0_packed : &level0_plain;
    image = data + 1;
    image_length = size - 1;
    for (code = 0; code < 0x90; code++) {
        lv_font_glyph_dsc_t dsc;
        const uint8_t *bitmap;
        size_t bytes, i;
        memset(&dsc, 0, sizeof dsc);
        if (!font->get_glyph_dsc(font, &dsc, code, 0))
            continue;
        bitmap = font->get_glyph_bitmap(font, code);
        if (bitmap == NULL)
            continue;
        bytes = ((size_t)dsc.box_w * dsc.box_h * dsc.bpp + 7) / 8;  /* what LVGL 8 draws from it */
        for (i = 0; i < bytes; i++)
            sink += bitmap[i];
    }
    return 0;
}
