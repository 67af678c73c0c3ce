/*
 * Asks a stub written with --read-function harness_read_bin whether the .bin
 * given on the command line is the one it was written with
 * (FONT_OBJECT_bin_matches), the .bin served as external flash would be: a
 * read past the end of the file gives erased bytes (0xFF). Prints whether it
 * matched and what the check read; when it matched, LVGL must also find the
 * letter 'A' through the stub.
 *
 * usage: bin_matches FONT.bin    (built with -DFONT_OBJECT=name -DGS_READ_BUFFER_BYTES=N)
 */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"

#define JOIN(a, b) a##b
#define MATCHES(object) JOIN(object, _bin_matches)

extern lv_font_t FONT_OBJECT;
bool MATCHES(FONT_OBJECT)(void);

static uint8_t *image;
static size_t image_length;
static long reads;
static unsigned long bytes_read, largest_read, read_end;

void harness_read_bin(uint32_t offset, uint32_t size, uint8_t *buf);

void harness_read_bin(uint32_t offset, uint32_t size, uint8_t *buf)
{
    uint32_t i;
    reads++;
    bytes_read += size;
    if (size > largest_read)
        largest_read = size;
    if ((unsigned long)offset + size > read_end)
        read_end = (unsigned long)offset + size;
    for (i = 0; i < size; i++)
        buf[i] = (size_t)offset + i < image_length ? image[offset + i] : 0xFF;
}

int main(int argc, char **argv)
{
    FILE *file;
    long size;
    bool matches;
    lv_font_glyph_dsc_t dsc;

    if (argc != 2) {
        fprintf(stderr, "usage: bin_matches FONT.bin\n");
        return 2;
    }
    file = fopen(argv[1], "rb");
    if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (size = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        return 2;
    image = malloc((size_t)size + 1);
    if (image == NULL || fread(image, 1, (size_t)size, file) != (size_t)size)
        return 2;
    fclose(file);
    image_length = (size_t)size;
    lv_init();

    matches = MATCHES(FONT_OBJECT)();
    printf("matches: %d\nreads: %ld\nbytes read: %lu\nread end: %lu\nlargest read: %lu\n", matches ? 1 : 0, reads,
           bytes_read, read_end, largest_read);
    if (largest_read > GS_READ_BUFFER_BYTES) {
        printf("a read of %lu bytes exceeds the stub's buffer of %d\n", largest_read, GS_READ_BUFFER_BYTES);
        return 1;
    }
    if (matches && !lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, 'A', 0)) {
        printf("the .bin matches, but LVGL does not find A\n");
        return 1;
    }
    return 0;
}
