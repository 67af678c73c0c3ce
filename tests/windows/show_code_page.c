/* Prints the ANSI code page the process runs under (GetACP), so a test can
 * show which one Wine gave it: show_code_page. */
#include <windows.h>

#include <stdio.h>

int main(void) {
    printf("%u\n", GetACP());
    return 0;
}
