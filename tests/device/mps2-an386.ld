/* Arm MPS2 AN386 (Cortex-M4) as QEMU's `mps2-an386` machine maps it: the code
 * SSRAM (mps.ssram1, 4 MiB at 0) stands for flash, SSRAM2/3 (4 MiB) is RAM */
MEMORY
{
    FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 4M
    RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 4M
}
INCLUDE sections.ld
