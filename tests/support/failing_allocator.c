/* Loaded with LD_PRELOAD: the allocation numbered GS_FAIL_ALLOC_AT (counted
 * from 1 over malloc, calloc, realloc and the aligned forms; operator new
 * comes through malloc) fails as if memory had run out. Every other one goes
 * to the C library. With GS_FAIL_ALLOC_COUNT set to a file name, the number of
 * allocations made is written there when the process exits, so a sweep knows
 * how far to go. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static long failAt = -1; /* -1: not read yet, 0: never */
static long counted;

static long armedAt(void) {
    long at = __atomic_load_n(&failAt, __ATOMIC_RELAXED);
    if (at >= 0) return at;
    const char* text = getenv("GS_FAIL_ALLOC_AT");
    at = text ? strtol(text, NULL, 10) : 0;
    __atomic_store_n(&failAt, at > 0 ? at : 0, __ATOMIC_RELAXED);
    return at > 0 ? at : 0;
}

/* Whether this allocation is the one to fail. */
static int refused(void) {
    long at = armedAt();
    long number = __atomic_add_fetch(&counted, 1, __ATOMIC_RELAXED);
    if (at == 0 || number != at) return 0;
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t size) { return refused() ? NULL : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return refused() ? NULL : __libc_calloc(count, size); }
void* realloc(void* block, size_t size) { return refused() ? NULL : __libc_realloc(block, size); }
void* memalign(size_t alignment, size_t size) { return refused() ? NULL : __libc_memalign(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { return refused() ? NULL : __libc_memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
    if (refused()) return ENOMEM;
    void* got = __libc_memalign(alignment, size);
    if (!got) return ENOMEM;
    *block = got;
    return 0;
}

__attribute__((destructor)) static void writeCount(void) {
    const char* path = getenv("GS_FAIL_ALLOC_COUNT");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char text[32];
    int length = snprintf(text, sizeof text, "%ld\n", __atomic_load_n(&counted, __ATOMIC_RELAXED));
    if (length > 0) (void)!write(fd, text, (size_t)length);
    close(fd);
}
