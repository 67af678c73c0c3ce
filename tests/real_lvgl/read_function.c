/*
 * The firmware's side of a stub written with --read-function harness_read_bin:
 * the stub is compiled as generated and reads the .bin through this function,
 * which serves it from the .bin the harness loaded (bin_source.c). Each read is
 * checked there against the file and against the stub's buffer, whose size the
 * test takes from the generated declaration (GS_READ_BUFFER_BYTES).
 */
#include <stdint.h>
#include <string.h>

#include "bin_source.h"

#ifndef GS_READ_BUFFER_BYTES
#error "GS_READ_BUFFER_BYTES: the size of the stub's __g_font_buf"
#endif

void harness_read_bin(uint32_t offset, uint32_t size, uint8_t *buf);

void harness_read_bin(uint32_t offset, uint32_t size, uint8_t *buf)
{
    /* served elsewhere when too large (reported) or at an odd address: copied into the stub's buffer */
    uint8_t *served = checker_getdata((int)offset, (int)size, buf, GS_READ_BUFFER_BYTES);
    if (served != buf)
        memmove(buf, served, size < GS_READ_BUFFER_BYTES ? size : GS_READ_BUFFER_BYTES);
}
