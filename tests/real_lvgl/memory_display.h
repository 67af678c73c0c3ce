/*
 * An LVGL display (8 or 9) whose flushes land in a caller's buffer of grey
 * pixels (255 = white), refreshed whole in one pass, with a clock that never
 * makes LVGL wait, and its picture written out as a PGM. Shared by the
 * programs that draw with real LVGL.
 */
#ifndef GLYPHSMITH_REAL_LVGL_MEMORY_DISPLAY_H
#define GLYPHSMITH_REAL_LVGL_MEMORY_DISPLAY_H

#include <stdint.h>

/* After lv_init: makes a width x height display the default one, flushing
 * into `frame` (width * height bytes, row by row, owned by the caller).
 * Returns 0, or -1 when LVGL or the memory for its draw buffer failed. */
int memory_display_create(int width, int height, uint8_t *frame);

/* Writes what the display shows, its frame as it stands, as a binary PGM.
 * Returns 0, or -1 when the file cannot be written. */
int memory_display_write_pgm(const char *path);

/* Also keeps the colour of every flushed pixel in `rgb` (width * height * 3
 * bytes: red, green, blue, row by row, owned by the caller); call it after
 * memory_display_create. */
void memory_display_keep_colour(uint8_t *rgb);

/* Writes the colours kept as a binary PPM. Returns 0, or -1 when none are
 * kept or the file cannot be written. */
int memory_display_write_ppm(const char *path);

#endif
