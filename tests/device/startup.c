/*
 * The start of a test image on a Cortex-M core under QEMU: the vector table,
 * a reset handler that copies .data and clears .bss before main, and a
 * HardFault handler that reports the faulting instruction's address over
 * semihosting and ends the run with exit status 3.
 *
 * main's return value is the exit status QEMU ends with (semihosting
 * SYS_EXIT_EXTENDED). Standard output goes through newlib's rdimon
 * (semihosting), opened here before main.
 */
#include <stdint.h>
#include <stdio.h>

#define SEMIHOST_WRITE0 0x04u
#define SEMIHOST_EXIT_EXTENDED 0x20u
#define ADP_STOPPED_APPLICATION_EXIT 0x20026u

extern uint32_t __stack_top, __data_load, __data_start, __data_end, __bss_start, __bss_end;
extern int main(void);
extern void initialise_monitor_handles(void);

static uint32_t semihost_call(uint32_t operation, const void *argument)
{
    register uint32_t r0 __asm__("r0") = operation;
    register const void *r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

static void __attribute__((noreturn)) semihost_exit(uint32_t status)
{
    uint32_t block[2] = {ADP_STOPPED_APPLICATION_EXIT, status};
    semihost_call(SEMIHOST_EXIT_EXTENDED, block);
    for (;;) {
    }
}

/* Called by the HardFault entry with the exception frame the core stacked:
 * r0, r1, r2, r3, r12, lr, pc, xpsr. */
void __attribute__((used, noreturn)) hard_fault_report(const uint32_t *frame)
{
    static const char digits[] = "0123456789abcdef";
    char line[] = "HardFault at pc 0x00000000\n";
    uint32_t pc = frame[6];
    int i;
    for (i = 0; i < 8; i++)
        line[18 + i] = digits[(pc >> (28 - 4 * i)) & 0xFu];
    semihost_call(SEMIHOST_WRITE0, line);
    semihost_exit(3);
}

/* Finds the stacked frame (main or process stack, by bit 2 of EXC_RETURN);
 * Thumb-1 only, so it serves the M0 as well. */
void __attribute__((naked)) hard_fault_entry(void)
{
    __asm__ volatile(
        "movs r0, #4\n"
        "mov r1, lr\n"
        "tst r0, r1\n"
        "beq 1f\n"
        "mrs r0, psp\n"
        "b 2f\n"
        "1: mrs r0, msp\n"
        "2: ldr r1, =hard_fault_report\n"
        "bx r1\n"
        ".ltorg\n");
}

static void other_fault(void)
{
    static const char line[] = "unexpected exception\n";
    semihost_call(SEMIHOST_WRITE0, line);
    semihost_exit(4);
}

void __attribute__((noreturn)) reset_handler(void)
{
    const uint32_t *from = &__data_load;
    uint32_t *to;
    int status;
    for (to = &__data_start; to < &__data_end;)
        *to++ = *from++;
    for (to = &__bss_start; to < &__bss_end;)
        *to++ = 0;
    initialise_monitor_handles();
    status = main();
    fflush(stdout);
    semihost_exit((uint32_t)status);
}

typedef void (*vector_t)(void);

/* Initial stack, reset, NMI, HardFault, then the faults an M4 has on their own
 * (they escalate to HardFault on an M0) and SVC to SysTick. */
__attribute__((section(".vectors"), used)) const vector_t vector_table[16] = {
    (vector_t)&__stack_top, (vector_t)reset_handler, other_fault, hard_fault_entry,
    other_fault, other_fault, other_fault, 0, 0, 0, 0, other_fault, other_fault, 0, other_fault, other_fault,
};
