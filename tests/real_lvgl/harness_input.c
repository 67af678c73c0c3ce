/*
 * Loads the text and the .bin that a drawing program needs, walks the text letter by letter, and
 * counts wrong .bin reads. harness_load_bin names the program and hands the bytes to bin_source.c;
 * each later checker_report call prints that name and raises the count harness_bin_faults returns.
 */
#include "harness_input.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bin_source.h"

static const char *reporting_program = "harness";
static int bin_faults;

char *harness_read_file(const char *path, size_t *length)
{
    FILE *in = fopen(path, "rb");
    char *data = NULL;
    size_t size = 0, capacity = 0, got;
    if (in == NULL)
        return NULL;
    do {
        if (capacity - size < 4096) {
            /* Grows 4096, 12288, 28672 and so on; the extra byte allocated leaves room for the
               closing '\0' even when the buffer is full. */
            capacity = capacity * 2 + 4096;
            data = realloc(data, capacity + 1);
            if (data == NULL)
                abort();
        }
        got = fread(data + size, 1, capacity - size, in);
        size += got;
    } while (got > 0);
    fclose(in);
    data[size] = '\0';
    *length = size;
    return data;
}

char *harness_load_text(const char *text, const char *path)
{
    char *copy;
    size_t length;
    if (text == NULL) {
        copy = harness_read_file(path, &length);
        while (copy != NULL && length > 0 && (copy[length - 1] == '\n' || copy[length - 1] == '\r'))
            copy[--length] = '\0';
        return copy;
    }
    copy = malloc(strlen(text) + 1);
    if (copy == NULL)
        abort();
    return strcpy(copy, text);
}

uint32_t harness_next_letter(const char *text, size_t *at)
{
    unsigned char lead = (unsigned char)text[*at];
    /* The lead byte gives the length and the mask for its own bits: for C3 A9 the length is 2, the
       mask 0x1F leaves 3, and 3 << 6 | 0x29 is U+00E9. */
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4, k;
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (k = 1; k < length && text[*at + k] != '\0'; k++)
        code = code << 6 | ((unsigned char)text[*at + k] & 0x3Fu);
    *at += k;
    return code;
}

long harness_letter_count(const char *text)
{
    size_t at = 0;
    long count = 0;
    while (text[at] != '\0') {
        harness_next_letter(text, &at);
        count++;
    }
    return count;
}

void checker_report(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "%s: bin read fault: ", reporting_program);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    bin_faults++;
}

int harness_bin_faults(void)
{
    return bin_faults;
}

uint8_t *harness_load_bin(const char *path, const char *program)
{
    size_t length;
    /* Only the pointer is kept, so the string must stay valid for as long as faults can be
       reported. */
    reporting_program = program;
    uint8_t *bin = (uint8_t *)harness_read_file(path, &length);
    if (bin != NULL)
        bin_source_set(bin, length);
    return bin;
}
