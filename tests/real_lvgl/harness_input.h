/*
 * What a program that draws with real LVGL reads before it draws: a whole
 * file, the line of text to draw (given on the command line or in a file),
 * the letters of that text, and the .bin of a binary-form font, handed to
 * bin_source.c (whose checker_report this file answers, counting the wrong
 * reads). Shared by the programs that draw with real LVGL.
 */
#ifndef GLYPHSMITH_REAL_LVGL_HARNESS_INPUT_H
#define GLYPHSMITH_REAL_LVGL_HARNESS_INPUT_H

#include <stddef.h>
#include <stdint.h>

/* The whole file, with a '\0' after its last byte, and its length in
 * `*length`; NULL when it cannot be opened. Freed by the caller. */
char *harness_read_file(const char *path, size_t *length);

/* The text to draw: a copy of `text` when it is not NULL, otherwise the file
 * at `path` without its trailing line ends. NULL when the file cannot be
 * opened. Freed by the caller. */
char *harness_load_text(const char *text, const char *path);

/* The code point of the UTF-8 letter at `text + *at`, moving `*at` past it
 * (a letter cut short by the end of the text ends there). */
uint32_t harness_next_letter(const char *text, size_t *at);

/* How many letters (code points) the UTF-8 text holds. */
long harness_letter_count(const char *text);

/* Reads the .bin at `path` and serves it to the font's stub through
 * bin_source_set; returns it, to be freed once the font is no longer read,
 * or NULL when it cannot be opened. Every wrong read of it by the font is
 * reported on standard error under the name `program` and counted. */
uint8_t *harness_load_bin(const char *path, const char *program);

/* How many wrong reads of the .bin the font has made so far. */
int harness_bin_faults(void);

#endif
