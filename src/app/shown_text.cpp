/*
 * Copies the text byte by byte, replacing control bytes with escapes, and converts the finished
 * line for the console last.
 */
#include "app/shown_text.h"

#include <cstdio>

#include "app/platform.h"

namespace glyphsmith {

std::string shownText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get escaped.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) shown += c;
        else if (c == '\n') shown += "\\n";
        else if (c == '\t') shown += "\\t";
        else if (c == '\r') shown += "\\r";
        else if (byte == 0x1B) shown += "\\e";
        else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return platform::forConsole(shown);
}

}  // namespace glyphsmith
