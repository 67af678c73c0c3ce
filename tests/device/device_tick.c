/*
 * Counts calls instead of time: 0 first, then one more each call.
 */
#include "device_tick.h"

static uint32_t ticks;

uint32_t device_tick_ms(void)
{
    return ticks++;
}
