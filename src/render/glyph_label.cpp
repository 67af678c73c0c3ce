#include "render/glyph_image.h"

void setUtf8Label(GlyphImage& image, uint16_t code) {
    char* label = image.label;
    if (code < 0x80) {
        label[0] = static_cast<char>(code);
        label[1] = 0;
    } else if (code < 0x800) {
        label[0] = static_cast<char>(0xC0 | (code >> 6));
        label[1] = static_cast<char>(0x80 | (code & 0x3F));
        label[2] = 0;
    } else {
        label[0] = static_cast<char>(0xE0 | (code >> 12));
        label[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        label[2] = static_cast<char>(0x80 | (code & 0x3F));
        label[3] = 0;
    }
}
