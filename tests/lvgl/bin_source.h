/*
 * The .bin side of the font checker. A binary-form font reads its .bin through
 * __user_font_getdata(offset, size); prepare_bin_stub.sh gives that function
 * the body `return checker_getdata(offset, size, __g_font_buf,
 * sizeof(__g_font_buf));`, so every read lands here, is checked against the
 * declared buffer and the file, and is served from the .bin loaded by the
 * checker.
 */
#ifndef GLYPHSMITH_TEST_BIN_SOURCE_H
#define GLYPHSMITH_TEST_BIN_SOURCE_H

#include <stddef.h>
#include <stdint.h>

/* Copies `size` bytes at `offset` of the .bin into `buf` and returns `buf`.
 * A read larger than `buf_size` is reported and served from a private buffer
 * instead, so the font's code never writes or reads past its own buffer. */
uint8_t *checker_getdata(int offset, int size, uint8_t *buf, size_t buf_size);

/* The whole .bin, owned by the caller for as long as the font is read. */
void bin_source_set(const uint8_t *data, size_t length);

/* The most recent read through checker_getdata. */
struct bin_read {
    long offset;
    long size;
    long count; /* reads so far */
    long bytes; /* bytes asked for by the reads so far */
};
struct bin_read bin_source_last_read(void);

/* Copies up to `n` bytes of the .bin at `offset` into `out` without going
 * through the font; returns how many bytes were available. */
size_t bin_source_peek(long offset, size_t n, uint8_t *out);

/* Provided by the checker (font_check_common.c, or a drawing program of its
 * own): records one mismatch for the letter being checked. */
void checker_report(const char *format, ...);

#endif
