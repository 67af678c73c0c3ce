/*
 * Looks letters up in a generated font that names LVGL's Montserrat 14 as its
 * run-time fallback (glyphsmith --lv-fallback lv_font_montserrat_14), through
 * real LVGL's lv_font_get_glyph_dsc, which walks the fallback chain.
 *
 * usage: run_time_fallback [-b FONT.bin] LETTER=OWNER...
 *   LETTER  a code point in decimal
 *   OWNER   font (the generated font has it), fallback (only Montserrat has
 *           it: the descriptor must be Montserrat's own) or none (neither)
 *
 * Prints one line per fault, then "looked up N letters, M faults". Exit status
 * 0 when M is 0, 1 otherwise, 2 for bad arguments.
 *
 * Build with -DFONT_OBJECT=name and link with the generated font,
 * harness_input.c, tests/lvgl/bin_source.c and LVGL (LV_FONT_MONTSERRAT_14 on).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"
#include "harness_input.h"

#ifndef FONT_OBJECT
#error "build with -DFONT_OBJECT=<name of the generated lv_font_t object>"
#endif

extern const lv_font_t FONT_OBJECT;

static int faults;

static void fault(unsigned long letter, const char *what)
{
    printf("U+%04lX: %s\n", letter, what);
    faults++;
}

static int same_descriptor(const lv_font_glyph_dsc_t *a, const lv_font_glyph_dsc_t *b)
{
    return a->adv_w == b->adv_w && a->box_w == b->box_w && a->box_h == b->box_h && a->ofs_x == b->ofs_x &&
           a->ofs_y == b->ofs_y;
}

static void look_up(unsigned long letter, const char *owner)
{
    lv_font_glyph_dsc_t dsc, own;
    bool found;
    memset(&dsc, 0xFF, sizeof dsc); /* LVGL's own callers pass it uninitialised */
    found = lv_font_get_glyph_dsc(&FONT_OBJECT, &dsc, (uint32_t)letter, 0);
    if (strcmp(owner, "none") == 0) {
        if (found)
            fault(letter, "found, though neither the font nor its fallback has it");
        return;
    }
    if (!found) {
        fault(letter, "not found");
        return;
    }
    if (strcmp(owner, "font") == 0) {
        if (dsc.resolved_font != &FONT_OBJECT)
            fault(letter, "resolved to another font than the generated one");
        return;
    }
    if (dsc.resolved_font != &lv_font_montserrat_14) {
        fault(letter, "not resolved through lv_font_montserrat_14");
        return;
    }
    memset(&own, 0, sizeof own);
    if (!lv_font_get_glyph_dsc(&lv_font_montserrat_14, &own, (uint32_t)letter, 0) || !same_descriptor(&dsc, &own))
        fault(letter, "its descriptor is not Montserrat's own");
}

int main(int argc, char **argv)
{
    const char *bin_path = NULL;
    uint8_t *bin = NULL;
    int i = 1, count = 0;
    if (argc > 2 && strcmp(argv[1], "-b") == 0) {
        bin_path = argv[2];
        i = 3;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: run_time_fallback [-b FONT.bin] LETTER=OWNER...\n");
        return 2;
    }
    if (bin_path != NULL && (bin = harness_load_bin(bin_path, "run_time_fallback")) == NULL) {
        fprintf(stderr, "run_time_fallback: cannot read %s\n", bin_path);
        return 2;
    }
    lv_init();
    if (FONT_OBJECT.fallback != &lv_font_montserrat_14)
        fault(0, "the font object's fallback is not lv_font_montserrat_14");
    for (; i < argc; i++, count++) {
        char *owner = strchr(argv[i], '=');
        if (owner == NULL) {
            fprintf(stderr, "run_time_fallback: %s is not LETTER=OWNER\n", argv[i]);
            return 2;
        }
        *owner++ = '\0';
        look_up(strtoul(argv[i], NULL, 10), owner);
    }
    faults += harness_bin_faults();
    printf("looked up %d letters, %d faults\n", count, faults);
    free(bin);
    return faults == 0 ? 0 : 1;
}
