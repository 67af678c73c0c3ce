#!/bin/sh
# Writes the .bin of a binary-form font as C, the copy a device links into
# its flash: font_bin[] and font_bin_size, as tests/device/flash_bin.c reads
# them.
#
# usage: write_bin_image.sh FONT.bin OUTPUT.c
set -eu

if [ $# -ne 2 ]; then
    echo "usage: write_bin_image.sh FONT.bin OUTPUT.c" >&2
    exit 2
fi
{
    echo "#include <stdint.h>"
    echo "const uint32_t font_bin_size = $(wc -c < "$1");"
    echo "const uint8_t font_bin[] = {"
    od -An -v -tx1 "$1" | sed 's/ *\([0-9a-f][0-9a-f]\)/0x\1,/g'
    echo "};"
} > "$2"
