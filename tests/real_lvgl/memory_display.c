/*
 * Connects LVGL's refresh to plain memory and writes that memory out as PGM or PPM.
 * memory_display_create stores the size and the frame in file-level variables before
 * create_display reads them; create_display exists in two forms, picked by LVGL's major version,
 * and registers flush. Each flush unpacks its pixels for put_pixel, which stores the grey and,
 * once a colour buffer is set, the colour. There is one set of these variables, so the code serves
 * one display at a time.
 */
#include "memory_display.h"

#include <stdio.h>
#include <stdlib.h>

#include "lvgl.h"

static int screen_w, screen_h;
static uint8_t *screen_frame;
static uint8_t *screen_rgb; /* NULL, or 3 bytes a pixel: red, green, blue */

static uint8_t grey_of(unsigned r, unsigned g, unsigned b)
{
    /* The added 1 rounds to nearest: 0, 1, 1 gives 3 / 3 = 1, and white gives 766 / 3 = 255. */
    return (uint8_t)((r + g + b + 1) / 3);
}

static void put_pixel(int x, int y, unsigned r, unsigned g, unsigned b)
{
    size_t at = (size_t)y * screen_w + x;
    /* The index is used only past this check, so pixels off the screen are dropped. */
    if (x < 0 || y < 0 || x >= screen_w || y >= screen_h)
        return;
    screen_frame[at] = grey_of(r, g, b);
    if (screen_rgb != NULL) {
        screen_rgb[at * 3] = (uint8_t)r;
        screen_rgb[at * 3 + 1] = (uint8_t)g;
        screen_rgb[at * 3 + 2] = (uint8_t)b;
    }
}

#if LVGL_VERSION_MAJOR >= 9

static uint32_t fake_ms;

/* A clock that moves on at every look, so nothing ever waits for time. */
static uint32_t tick_get(void)
{
    return fake_ms++;
}

/* XRGB8888: bytes B, G, R, X per pixel. */
static void flush(lv_display_t *display, const lv_area_t *area, uint8_t *px_map)
{
    int w = lv_area_get_width(area);
    for (int y = area->y1; y <= area->y2; y++) {
        for (int x = area->x1; x <= area->x2; x++) {
            /* Rows are as wide as the area, not the screen: with x1 = 10, y1 = 5 and w = 20, pixel
               (12, 6) lies at (1 * 20 + 2) * 4 = 88. */
            const uint8_t *px = px_map + ((size_t)(y - area->y1) * w + (x - area->x1)) * 4;
            put_pixel(x, y, px[2], px[1], px[0]);
        }
    }
    /* LVGL takes the buffer as busy until this call. */
    lv_display_flush_ready(display);
}

static int create_display(void)
{
    size_t bytes = (size_t)screen_w * screen_h * 4;
    void *buffer = malloc(bytes); /* malloc's alignment covers LV_DRAW_BUF_ALIGN */
    lv_display_t *display = lv_display_create(screen_w, screen_h);
    if (buffer == NULL || display == NULL)
        return -1;
    lv_tick_set_cb(tick_get);
    lv_display_set_color_format(display, LV_COLOR_FORMAT_XRGB8888);
    /* Full mode needs room for the whole screen, and LVGL goes on drawing into the buffer, so it
       is not freed here. */
    lv_display_set_buffers(display, buffer, NULL, (uint32_t)bytes, LV_DISPLAY_RENDER_MODE_FULL);
    lv_display_set_flush_cb(display, flush);
    return 0;
}

#else

static void flush(lv_disp_drv_t *driver, const lv_area_t *area, lv_color_t *colors)
{
    for (int y = area->y1; y <= area->y2; y++) {
        for (int x = area->x1; x <= area->x2; x++) {
            uint32_t c = lv_color_to32(*colors++);
            put_pixel(x, y, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
    }
    lv_disp_flush_ready(driver);
}

static int create_display(void)
{
    /* Static because LVGL 8 keeps pointers to both after registration. */
    static lv_disp_draw_buf_t draw_buffer;
    static lv_disp_drv_t driver;
    uint32_t pixels = (uint32_t)screen_w * screen_h;
    lv_color_t *buffer = malloc(pixels * sizeof(lv_color_t));
    if (buffer == NULL)
        return -1;
    lv_disp_draw_buf_init(&draw_buffer, buffer, NULL, pixels);
    lv_disp_drv_init(&driver);
    driver.hor_res = (lv_coord_t)screen_w;
    driver.ver_res = (lv_coord_t)screen_h;
    driver.flush_cb = flush;
    driver.draw_buf = &draw_buffer;
    driver.full_refresh = 1;
    return lv_disp_drv_register(&driver) == NULL ? -1 : 0;
}

#endif

int memory_display_create(int width, int height, uint8_t *frame)
{
    screen_w = width;
    screen_h = height;
    screen_frame = frame;
    return create_display();
}

void memory_display_keep_colour(uint8_t *rgb)
{
    /* Only pixels flushed from now on are stored; NULL stops the keeping. */
    screen_rgb = rgb;
}

int memory_display_write_ppm(const char *path)
{
    FILE *out = fopen(path, "wb");
    size_t bytes = (size_t)screen_w * screen_h * 3;
    int ok;
    if (out == NULL || screen_rgb == NULL) {
        if (out != NULL)
            fclose(out);
        return -1;
    }
    fprintf(out, "P6\n%d %d\n255\n", screen_w, screen_h);
    ok = fwrite(screen_rgb, 1, bytes, out) == bytes;
    /* fclose comes first, so the file is closed even after a short write, and an error in writing
       out buffered data still counts. */
    return fclose(out) == 0 && ok ? 0 : -1;
}

int memory_display_write_pgm(const char *path)
{
    FILE *out = fopen(path, "wb");
    size_t pixels = (size_t)screen_w * screen_h;
    int ok;
    if (out == NULL)
        return -1;
    fprintf(out, "P5\n%d %d\n255\n", screen_w, screen_h);
    ok = fwrite(screen_frame, 1, pixels, out) == pixels;
    return fclose(out) == 0 && ok ? 0 : -1;
}
