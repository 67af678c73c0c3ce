/*
 * LVGL 8's clock on the test cores (LV_TICK_CUSTOM_SYS_TIME_EXPR of the
 * device lv_conf.h): a counter that moves on at every look, as the memory
 * display's clock does for LVGL 9, so nothing waits for time and no timer
 * interrupt is needed.
 */
#ifndef GLYPHSMITH_DEVICE_TICK_H
#define GLYPHSMITH_DEVICE_TICK_H

#include <stdint.h>

uint32_t device_tick_ms(void);

#endif
