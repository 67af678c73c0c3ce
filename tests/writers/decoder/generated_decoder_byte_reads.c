/* The generated decoder once more, reading its stored bytes one or two at a
 * time as it does on cores without unaligned word loads (the Cortex-M0). */
#define __USER_FONT_BYTE_READS 1
#define generated_unpack generated_unpack_byte_reads
#include "generated_decoder.c"
