/* The board's read of the external font's .bin: here the file the build
 * wrote (FLASH_IMAGE), standing in for external flash. What cannot be read
 * reads as erased flash. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

void board_flash_read(uint32_t offset, uint32_t size, uint8_t *buf);

void board_flash_read(uint32_t offset, uint32_t size, uint8_t *buf)
{
    static FILE *image;
    if (image == NULL)
        image = fopen(FLASH_IMAGE, "rb");
    if (image == NULL || fseek(image, (long)offset, SEEK_SET) != 0 || fread(buf, 1, size, image) != size)
        memset(buf, 0xFF, size);
}
