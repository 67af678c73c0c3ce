#include "writers/bitmap_dump.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "writers/number_text.h"

namespace glyphsmith {

namespace {

constexpr int32_t kPackedBytesPerLine = 16;

char shade2(int v) { return ".+%@"[v]; }

char shade4(int v) {
    if (v == 0) return '.';
    int q = v / 3;
    return q == 0 ? '+' : ".+*%@@"[q];
}

char shade8(int v) {
    if (v == 0) return '.';
    if (v < 32) return '+';
    return ".+*&#%$@"[v / 32];
}

// The preview characters of every byte value at one depth: 8 / bpp pixels,
// most significant bits first.
struct ShadeTable {
    int pixelsPerByte = 0;
    std::array<std::array<char, 4>, 256> text{};
    ShadeTable(int bpp, char (*shade)(int)) : pixelsPerByte(8 / bpp) {
        const int mask = (1 << bpp) - 1;
        for (int value = 0; value < 256; ++value) {
            int shifted = value;
            for (int pixel = 0; pixel < pixelsPerByte; ++pixel) {
                text[value][pixel] = shade((shifted >> (8 - bpp)) & mask);
                shifted = (shifted << bpp) & 0xFF;
            }
        }
    }
};

const ShadeTable* shadeTableFor(int32_t bpp) {
    static const ShadeTable table2(2, shade2), table4(4, shade4), table8(8, shade8);
    switch (bpp) {
        case 2: return &table2;
        case 4: return &table4;
        case 8: return &table8;
        default: return nullptr;  // 1 bpp lines carry no preview
    }
}

char* put(char* out, const char* text, size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

// Each table entry is copied whole (a fixed-size copy the compiler inlines);
// the output only advances by the pixels a byte holds, and the room reserved
// for the text leaves slack for the overlap.
char* putPreview(char* out, const uint8_t* row, int32_t count, const ShadeTable& shades) {
    out = put(out, "\t//", 3);
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(out, shades.text[row[i]].data(), 4);
        out += shades.pixelsPerByte;
    }
    return out;
}

// Room for everything one glyph's text can take: literals, previews, line ends.
size_t textBound(int32_t length, int32_t rowBytes) {
    size_t lines = rowBytes > 0 ? static_cast<size_t>(length / rowBytes) : 0;
    return 16 + static_cast<size_t>(length) * (kByteLiteralLength + 8) + lines * 4;
}

// Writes the glyph's text at `out`, which has textBound() bytes of room, and
// returns its end.
char* putGlyphBitmapText(char* out, const uint8_t* bytes, const GlyphImage& image) {
        const int32_t length = glyphBitmapLength(image);
    // A line a row with its preview; a trimmed glyph's rows may end inside a
    // byte, and its bytes then go 16 a line, as packed ones do (1 bpp lines never had a preview).
    const bool wholeRows = image.rowBytes * 8 == image.boxWidth * image.bpp;
    const int32_t rowBytes = wholeRows || image.bpp == 1 ? image.rowBytes : kPackedBytesPerLine;
    const ShadeTable* shades = wholeRows ? shadeTableFor(image.bpp) : nullptr;
    out = put(out, "/* ", 3);
    out = put(out, image.label, strnlen(image.label, sizeof image.label));
    out = put(out, " */\n", 4);
    auto putLiterals = [&](const uint8_t* from, int32_t count) {
        for (int32_t i = 0; i < count; ++i, out += kByteLiteralLength)
            std::memcpy(out, byteLiteral(from[i]), kByteLiteralLength);
    };
    // Whole lines of rowBytes literals, then the rest, which the closing line feeds end.
    int32_t done = 0;
    for (; rowBytes > 0 && done + rowBytes <= length; done += rowBytes) {
        putLiterals(bytes + done, rowBytes);
        if (shades) out = putPreview(out, bytes + done, rowBytes, *shades);
        *out++ = '\n';
    }
    putLiterals(bytes + done, length - done);
    return put(out, "\n\n", 2);
}

}  // namespace

void appendGlyphBitmapText(std::string& text, const uint8_t* bytes, const GlyphImage& image) {
    const size_t start = text.size();
    text.resize(start + textBound(glyphBitmapLength(image), std::min(image.rowBytes, kPackedBytesPerLine)));
    char* end = putGlyphBitmapText(text.data() + start, bytes, image);
    text.resize(static_cast<size_t>(end - text.data()));
}

void appendPackedBytesText(std::string& text, const uint8_t* bytes, int32_t length, const GlyphImage& image) {
    const size_t start = text.size();
    text.resize(start + 16 + static_cast<size_t>(length) * (kByteLiteralLength + 1));
    char* out = put(text.data() + start, "/* ", 3);
    out = put(out, image.label, strnlen(image.label, sizeof image.label));
    out = put(out, " */\n", 4);
    // Whole lines of kPackedBytesPerLine literals, each ended by a line feed, then the rest.
    int32_t done = 0;
    for (; done + kPackedBytesPerLine <= length; done += kPackedBytesPerLine) {
        for (int32_t i = 0; i < kPackedBytesPerLine; ++i, out += kByteLiteralLength)
            std::memcpy(out, byteLiteral(bytes[done + i]), kByteLiteralLength);
        *out++ = '\n';
    }
    for (; done < length; ++done, out += kByteLiteralLength)
        std::memcpy(out, byteLiteral(bytes[done]), kByteLiteralLength);
    out = put(out, "\n\n", 2);
    text.resize(static_cast<size_t>(out - text.data()));
}

}  // namespace glyphsmith
