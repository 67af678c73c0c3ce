/*
 * A binary-form font over a damaged .bin, as external flash gets erased,
 * half-written or corrupted. The generated stub, compiled with LVGL and
 * AddressSanitizer, reads the .bin through prepare_bin_stub.sh's body of
 * __user_font_getdata, which lands in checker_getdata below: it serves exactly
 * the asked bytes of the damaged image (0xFF past its end, as erased flash
 * reads) and fails the run on a request larger than the stub's own buffer.
 *
 * For the undamaged image and each damaged one (truncated at many lengths,
 * erased, single bit flips, overwritten runs of random bytes), a child process
 * asks LVGL for every code point 0..0xFFFF: lv_font_get_glyph_dsc, then the
 * bitmap, every byte of which is read (LVGL 8) or unpacked into a draw buffer
 * of exactly the box (LVGL 9). AddressSanitizer fails any read or write past
 * a buffer.
 *
 * usage: damaged_flash FONT.bin
 * Prints "undamaged: N letters" and one line per damaged image that fails;
 * exit status 0 when none fails.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lvgl.h"
#include "bin_source.h"

#ifndef FONT_OBJECT
#error "compile with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern lv_font_t FONT_OBJECT;

static uint8_t *image;
static size_t image_length;

uint8_t *checker_getdata(int offset, int size, uint8_t *buf, size_t buf_size)
{
    size_t i;
    if (offset < 0 || size < 0) {
        fprintf(stderr, "read of %d bytes at offset %d is negative\n", size, offset);
        exit(3);
    }
    if ((size_t)size > buf_size) {
        fprintf(stderr, "read of %d bytes at offset %d is larger than the stub's buffer of %lu bytes\n", size, offset,
                (unsigned long)buf_size);
        exit(3);
    }
    for (i = 0; i < (size_t)size; i++)
        buf[i] = (size_t)offset + i < image_length ? image[(size_t)offset + i] : 0xFF;
    return buf;
}

static volatile uint32_t sink;

#if LVGL_VERSION_MAJOR >= 9
static void read_bitmap(lv_font_glyph_dsc_t *dsc, uint32_t code)
{
    lv_draw_buf_t buf;
    uint32_t stride;
    uint8_t *data;
    (void)code;
    if (dsc->box_w == 0 || dsc->box_h == 0)
        return;
    stride = lv_draw_buf_width_to_stride(dsc->box_w, LV_COLOR_FORMAT_A8);
    data = malloc((size_t)stride * dsc->box_h);
    if (data == NULL)
        abort();
    if (lv_draw_buf_init(&buf, dsc->box_w, dsc->box_h, LV_COLOR_FORMAT_A8, stride, data,
                         stride * dsc->box_h) == LV_RESULT_OK)
        lv_font_get_glyph_bitmap(dsc, &buf);
    sink += data[0];
    free(data);
}
#else
static void read_bitmap(lv_font_glyph_dsc_t *dsc, uint32_t code)
{
    const uint8_t *bitmap = lv_font_get_glyph_bitmap(&FONT_OBJECT, code);
    size_t bytes = ((size_t)dsc->box_w * dsc->box_h * dsc->bpp + 7) / 8, i;
    if (bitmap == NULL)
        return;
    for (i = 0; i < bytes; i++)
        sink += bitmap[i];
}
#endif

/* Every code point through LVGL's font API; the letters LVGL accepts. */
static unsigned long scan_every_letter(void)
{
    unsigned long accepted = 0;
    uint32_t code;
    for (code = 0; code <= 0xFFFF; code++) {
        lv_font_glyph_dsc_t dsc;
        memset(&dsc, 0, sizeof dsc);
        if (!lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, code, 0))
            continue;
        accepted++;
        read_bitmap(&dsc, code);
    }
    return accepted;
}

/* The next number of a fixed xorshift sequence: the same damage every run. */
static uint32_t next_random(void)
{
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/* Runs the scan in a child over `damaged` (length bytes); 0 when it ends well. */
static int scan_in_child(const uint8_t *damaged, size_t length, const char *what)
{
    int status = 0;
    pid_t child;
    fflush(stdout);
    child = fork();
    if (child < 0) {
        perror("fork");
        exit(2);
    }
    if (child == 0) {
        image = (uint8_t *)damaged;
        image_length = length;
        scan_every_letter();
        _exit(0);
    }
    if (waitpid(child, &status, 0) < 0) {
        perror("waitpid");
        exit(2);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return 0;
    printf("FAILS: %s (%s %d)\n", what, WIFEXITED(status) ? "exit" : "signal",
           WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return 1;
}

static uint8_t *read_file(const char *path, size_t *length)
{
    FILE *file = fopen(path, "rb");
    uint8_t *bytes;
    long size;
    if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (size = ftell(file)) <= 0 || fseek(file, 0, SEEK_SET) != 0) {
        fprintf(stderr, "cannot read %s\n", path);
        exit(2);
    }
    bytes = malloc((size_t)size);
    if (bytes == NULL || fread(bytes, 1, (size_t)size, file) != (size_t)size) {
        fprintf(stderr, "cannot read %s\n", path);
        exit(2);
    }
    fclose(file);
    *length = (size_t)size;
    return bytes;
}

int main(int argc, char **argv)
{
    uint8_t *original, *damaged;
    size_t length, i;
    int failures = 0, k;
    char what[96];

    if (argc != 2) {
        fprintf(stderr, "usage: damaged_flash FONT.bin\n");
        return 2;
    }
    original = read_file(argv[1], &length);
    damaged = malloc(length);
    if (damaged == NULL)
        return 2;
    lv_init();

    image = original;
    image_length = length;
    printf("undamaged: %lu letters\n", scan_every_letter());

    /* Half-written: the image ends early, the rest reads as erased. */
    for (k = 0; k <= 64; k++) {
        size_t cut = k < 16 ? (size_t)k : length * (size_t)(k - 16) / 49;
        snprintf(what, sizeof what, "truncated to %lu bytes", (unsigned long)cut);
        failures += scan_in_child(original, cut < length ? cut : length - 1, what);
    }
    memset(damaged, 0xFF, length);
    failures += scan_in_child(damaged, length, "erased");
    memset(damaged, 0x00, length);
    failures += scan_in_child(damaged, length, "all zero");
    for (k = 0; k < 160; k++) {
        uint32_t bit = next_random() % (uint32_t)(length * 8);
        memcpy(damaged, original, length);
        damaged[bit >> 3] ^= (uint8_t)(1u << (bit & 7u));
        snprintf(what, sizeof what, "bit %lu flipped", (unsigned long)bit);
        failures += scan_in_child(damaged, length, what);
    }
    for (k = 0; k < 64; k++) {
        size_t at = next_random() % length, run = 1 + next_random() % 24;
        memcpy(damaged, original, length);
        for (i = at; i < at + run && i < length; i++)
            damaged[i] = (uint8_t)next_random();
        snprintf(what, sizeof what, "%lu random bytes at offset %lu", (unsigned long)run, (unsigned long)at);
        failures += scan_in_child(damaged, length, what);
    }
    printf("%d damaged images fail\n", failures);
    free(damaged);
    free(original);
    return failures == 0 ? 0 : 1;
}
