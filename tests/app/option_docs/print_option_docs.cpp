// Prints a text written from the option table: `cmake` (the keywords of
// glyphsmith_add_font) or `readme` (the README's options at a glance).
#include <cstdio>
#include <cstring>

#include "option_docs.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "cmake") == 0) {
        std::fputs(glyphsmith::addFontOptionsText().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "readme") == 0) {
        std::fputs(glyphsmith::readmeGlanceText().c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "usage: print_option_docs cmake|readme\n");
    return 2;
}
