/*
 * trace_marks: counts the instructions between mark_bitmap_begin and
 * mark_bitmap_end in a QEMU trace on standard input
 * (qemu-system-arm -singlestep -d exec,nochain: one line "Trace ..." per
 * executed instruction, ending in its function's name). The same count as
 * bench/core_cost.py makes, in C, since a trace of thousands of unpacked
 * glyphs runs to hundreds of millions of lines.
 *
 * The first call is the program's empty pair; every later call's count less
 * the empty pair's is the call's own. Prints
 *
 *   calls N instructions TOTAL min MIN max MAX empty EMPTY
 *
 * Exit status 1 when the trace holds no call or ends inside one.
 */
#include <stdio.h>
#include <string.h>

static const char *last_word(char *line)
{
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' '))
        line[--n] = '\0';
    while (n > 0 && line[n - 1] != ' ')
        n--;
    return line + n;
}

int main(void)
{
    static char line[4096];
    unsigned long long total = 0, count = 0, empty = 0, min = 0, max = 0, calls = 0;
    int inside = 0, have_empty = 0;

    while (fgets(line, sizeof line, stdin) != NULL) {
        const char *name;
        if (strncmp(line, "Trace ", 6) != 0)
            continue;
        name = last_word(line);
        if (strcmp(name, "mark_bitmap_begin") == 0) {
            /* every instruction of the begin mark starts the count afresh */
            inside = 1;
            count = 0;
        } else if (strcmp(name, "mark_bitmap_end") == 0) {
            if (!inside)
                continue; /* the end mark's own further instructions */
            inside = 0;
            if (!have_empty) {
                empty = count;
                have_empty = 1;
                continue;
            }
            count -= empty;
            total += count;
            if (calls == 0 || count < min)
                min = count;
            if (count > max)
                max = count;
            calls++;
        } else if (inside) {
            count++;
        }
    }
    if (inside || calls == 0) {
        fprintf(stderr, "trace_marks: %s\n", inside ? "the trace ends inside a call" : "the trace holds no call");
        return 1;
    }
    printf("calls %llu instructions %llu min %llu max %llu empty %llu\n", calls, total, min, max, empty);
    return 0;
}
