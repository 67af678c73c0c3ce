#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "render/glyph_image.h"
#include "writers/row_format.h"
#include "writers/text_template.h"

namespace glyphsmith {

// The one writer of a generated C file: every fixed text, every filled text,
// every table row and every bitmap's literals reach the file through it. It
// gathers the text in blocks and writes each block whole; the rest on flush()
// or when it goes.
struct CText {
    explicit CText(std::FILE* file) : file(file) {}
    ~CText() { flush(); }
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    void put(std::string_view text);
    void fill(std::string_view text, const std::vector<TextField>& fields);  // text_template.h
    void row(const RowFormat& format, const RowValue* values);                // row_format.h
    // One glyph's bytes that are no rows (a compressed glyph or a colour
    // image) in the glyph_bitmap[] initialiser: 16 a line (bitmap_dump.h).
    void packedBytes(const uint8_t* bytes, int32_t length, const GlyphImage& image);
    // Text `make` appends to the string it is given, put as it is (no code is widened).
    template <typename Make>
    void made(Make&& make) {
        make(pending);
        flushIfFull();
    }
    void flush();
    uint64_t flushedBytes() const { return flushed; }  // handed to the file so far

    // From now on every fixed text put has its 16-bit codes widened (wide_codes.h).
    void widenCodes() { wideCodes = true; }

private:
    void flushIfFull();
    std::FILE* file;
    std::string pending;
    uint64_t flushed = 0;
    bool wideCodes = false;
};

}  // namespace glyphsmith
