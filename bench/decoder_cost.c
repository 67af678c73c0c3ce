/* The cost of the decoder a --compress font carries, on this machine: every
 * glyph of a level-1 .bin unpacked in turn, packed as LVGL 8 draws it and one
 * byte a pixel as LVGL 9's A8 draw buffer takes it, timed over repeated passes.
 * The decoder is glyphsmith's generated text (generated_decoder.c).
 *
 *   decoder_cost BPP INDEX BIN
 *
 * INDEX: one line "box_w box_h bitmap_index" per glyph, in the order of the
 * .bin. Prints figures "name value", one a line. */
#define _POSIX_C_SOURCE 199309L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "generated_decoder.h"

#define MAX_GLYPHS 70000

static uint32_t box_w[MAX_GLYPHS], box_h[MAX_GLYPHS], offset[MAX_GLYPHS + 1];

static double now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

static uint8_t *read_file(const char *path, long *size)
{
    FILE *file = fopen(path, "rb");
    uint8_t *bytes;
    if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (*size = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        return NULL;
    bytes = malloc((size_t)*size + 1);
    if (bytes == NULL || fread(bytes, 1, (size_t)*size, file) != (size_t)*size)
        return NULL;
    fclose(file);
    return bytes;
}

/* one pass over every glyph; the number that failed to unpack */
static long pass(const uint8_t *bin, long count, uint8_t bpp, uint8_t *out, uint32_t room, int a8)
{
    long i, failed = 0;
    for (i = 0; i < count; i++) {
        uint32_t stride = a8 ? box_w[i] : 0;
        if (box_w[i] == 0 || box_h[i] == 0)
            continue;
        failed += !generated_unpack(bin + offset[i], offset[i + 1] - offset[i], box_w[i], box_h[i], bpp, out, stride, room);
    }
    return failed;
}

static double ns_per_glyph(const uint8_t *bin, long count, uint8_t bpp, uint8_t *out, uint32_t room, int a8)
{
    double start = now_ns(), elapsed;
    long passes = 0;
    do {
        if (pass(bin, count, bpp, out, room, a8) != 0) {
            fprintf(stderr, "decoder_cost: a glyph did not unpack\n");
            exit(1);
        }
        passes++;
        elapsed = now_ns() - start;
    } while (elapsed < 5e8);
    return elapsed / ((double)passes * (double)count);
}

int main(int argc, char **argv)
{
    FILE *index;
    long count = 0, bin_size = 0, i;
    double raw_bytes = 0, largest = 0;
    uint8_t *bin, *out;
    int bpp;
    if (argc != 4 || (bpp = atoi(argv[1])) < 1 || bpp > 8) {
        fprintf(stderr, "usage: decoder_cost BPP INDEX BIN\n");
        return 2;
    }
    index = fopen(argv[2], "r");
    bin = read_file(argv[3], &bin_size);
    if (index == NULL || bin == NULL) {
        fprintf(stderr, "decoder_cost: cannot read %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    while (count < MAX_GLYPHS && fscanf(index, "%u %u %u", &box_w[count], &box_h[count], &offset[count]) == 3)
        count++;
    fclose(index);
    if (count == 0)
        return 1;
    offset[count] = (uint32_t)bin_size;
    for (i = 0; i < count; i++) {
        double raw = (double)((box_w[i] * box_h[i] * (uint32_t)bpp + 7) / 8);
        raw_bytes += raw;
        if (box_w[i] * box_h[i] > largest)
            largest = box_w[i] * box_h[i];
    }
    out = malloc((size_t)largest + 1);
    printf("glyphs %ld\n", count);
    printf("raw_bytes_per_glyph %.1f\n", raw_bytes / (double)count);
    printf("stored_bytes_per_glyph %.1f\n", (double)bin_size / (double)count);
    printf("ns_per_glyph_packed %.0f\n", ns_per_glyph(bin, count, (uint8_t)bpp, out, (uint32_t)largest, 0));
    printf("ns_per_glyph_a8 %.0f\n", ns_per_glyph(bin, count, (uint8_t)bpp, out, (uint32_t)largest, 1));
    /* a read over SPI at 40 MHz: bytes x 8 bits / 40e6 per second = bytes x 200 ns */
    printf("spi_ns_raw %.0f\n", raw_bytes / (double)count * 200.0);
    printf("spi_ns_stored %.0f\n", (double)bin_size / (double)count * 200.0);
    free(out);
    free(bin);
    return 0;
}
