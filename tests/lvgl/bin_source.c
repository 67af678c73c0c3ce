/*
 * Serves a font's reads from a .bin held in memory and keeps a running record of them.
 * bin_source_set stores only a pointer and a length; until it runs the length is 0, so a read
 * finds no bytes. checker_getdata records a request, checks it, picks the target buffer and fills
 * it through bin_source_peek. The state is static, so a program has one .bin and one record at a
 * time.
 */
#include "bin_source.h"

#include <stdlib.h>
#include <string.h>

static const uint8_t *bin_data;
static size_t bin_length;
static struct bin_read last_read;

/* Serves reads that do not fit the font's declared buffer; 8-byte aligned
 * because the generated code reads 32-bit offsets straight out of it. */
static uint64_t *oversize_buffer;
static size_t oversize_capacity;

void bin_source_set(const uint8_t *data, size_t length)
{
    bin_data = data;
    bin_length = length;
}

struct bin_read bin_source_last_read(void)
{
    return last_read;
}

size_t bin_source_peek(long offset, size_t n, uint8_t *out)
{
    size_t available;
    /* Checked before the subtraction, which therefore cannot wrap. In a 100-byte .bin, 10 bytes
       asked for at offset 96 give 4. */
    if (offset < 0 || (size_t)offset >= bin_length)
        return 0;
    available = bin_length - (size_t)offset;
    if (n < available)
        available = n;
    memcpy(out, bin_data + offset, available);
    return available;
}

static uint8_t *oversize_target(size_t size)
{
    if (size > oversize_capacity) {
        /* Rounds up to whole 8-byte words: 13 bytes take 2 words, a capacity of 16. Growing may
           move the buffer, which ends earlier pointers into it. */
        size_t words = (size + 7) / 8;
        uint64_t *grown = realloc(oversize_buffer, words * 8);
        if (grown == NULL)
            abort();
        oversize_buffer = grown;
        oversize_capacity = words * 8;
    }
    return (uint8_t *)oversize_buffer;
}

#ifdef GS_SERVE_ODD_ADDRESSES
/* Hands the generated code its bytes at an odd address, as a device buffer
 * may lie: a load wider than a byte through it is misaligned. */
static uint8_t *odd_copy(const uint8_t *served, size_t size)
{
    static uint8_t *storage;
    static size_t capacity;
    if (size + 2 > capacity) {
        uint8_t *grown = realloc(storage, size + 2);
        if (grown == NULL)
            abort();
        storage = grown;
        capacity = size + 2;
    }
    memcpy(storage + 1, served, size);
    return storage + 1;
}
#endif

uint8_t *checker_getdata(int offset, int size, uint8_t *buf, size_t buf_size)
{
    uint8_t *target = buf;
    size_t wanted;
    size_t copied;

    /* Recorded ahead of the checks, so refused reads count too. */
    last_read.offset = offset;
    last_read.size = size;
    last_read.count++;
    last_read.bytes += size;
    if (size < 0 || offset < 0) {
        checker_report("read of %d bytes at offset %d is negative", size, offset);
        return buf;
    }
    wanted = (size_t)size;
    if (wanted > buf_size) {
        checker_report("read of %d bytes exceeds the declared buffer of %lu",
                       size, (unsigned long)buf_size);
        target = oversize_target(wanted);
    }
    copied = bin_source_peek(offset, wanted, target);
    if (copied < wanted) {
        checker_report("read of %d bytes at offset %d runs past the end of the .bin (%lu bytes)",
                       size, offset, (unsigned long)bin_length);
        /* Clears the missing tail, so no bytes of an earlier read pass for data. */
        memset(target + copied, 0, wanted - copied);
    }
#ifdef GS_SERVE_ODD_ADDRESSES
    return odd_copy(target, wanted);
#else
    return target;
#endif
}
