/*
 * Supplies the C code that a compressed font carries into its generated file: one decoder for the
 * glyph bit stream, a wrapper for each LVGL major, and two ways to work out a glyph's stored
 * length. The wrappers call the decoder by name, so its text must come before theirs in the
 * generated file. The decoder has to mirror the encoder in glyph_compression.cpp: the same token
 * codes, the same run-length orders, and the same rule that a stored size equal to the raw size
 * means raw bytes. The texts are built together, on the first request.
 */
#include "writers/compressed_text_blocks.h"

#include "writers/text_template.h"

namespace glyphsmith {

namespace {

// The decoder of glyph_compression.h's format. It reads only the `size`
// bytes it is given and writes only the box's pixels, inside `room` bytes;
// damaged data ends it with 0.
const char kUnpackBlock[] = R"C(/* Compressed glyphs: each glyph's bitmap on its own. A glyph whose stored size equals its raw size
 * ((box_w*box_h*bpp+7)/8) is stored raw. Otherwise its pixels, rows top down, are a bit stream, most
 * significant bit first, of runs equal to the pixel above (0 above the first row), runs equal to the
 * pixel on the left (0 left of a row) and literal pixels (bpp bits; none at 1 bpp). Codes: after a
 * literal 0 literal, 10 above-run, 11 left-run; after a run 0 literal, 1 the other run. Run lengths
 * minus one in exp-Golomb code, order 1 for above-runs, 0 for left-runs. */
typedef struct {
    const uint8_t * in;
    uint32_t bits;
    uint32_t at;
} __user_font_bits_t;

/* the next `count` bits; 0 when fewer are left */
static int __user_font_take(__user_font_bits_t * s, uint32_t count, uint32_t * value) {
    uint32_t v = 0;
    if(count > s->bits - s->at) return 0;
    while(count-- > 0) {
        v = v << 1 | ((uint32_t)(s->in[s->at >> 3] >> (7u - (s->at & 7u))) & 1u);
        s->at++;
    }
    *value = v;
    return 1;
}

static int __user_font_take_run(__user_font_bits_t * s, uint32_t order, uint32_t * length) {
    uint32_t zeros = 0, bit = 0, tail = 0;
    for(;;) {
        if(!__user_font_take(s, 1, &bit)) return 0;
        if(bit) break;
        if(++zeros > 16) return 0;
    }
    if(!__user_font_take(s, zeros + order, &tail)) return 0;
    *length = ((1u << (zeros + order)) | tail) - (1u << order) + 1u;
    return 1;
}

/* pixel p of out: packed bpp bits a pixel when stride is 0, else the byte at offset `at` of rows of stride bytes */
static uint32_t __user_font_pixel(const uint8_t * out, uint32_t p, uint32_t at, uint32_t stride, uint8_t bpp) {
    uint32_t bit = p * bpp;
    if(stride != 0) return out[at];
    return (uint32_t)(out[bit >> 3] >> (8u - bpp - (bit & 7u))) & ((1u << bpp) - 1u);
}

static void __user_font_put(uint8_t * out, uint32_t p, uint32_t at, uint32_t stride, uint8_t bpp, uint32_t v) {
    uint32_t bit = p * bpp, shift = 8u - bpp - (bit & 7u);
    if(stride != 0) out[at] = (uint8_t)v;
    else out[bit >> 3] = (uint8_t)((out[bit >> 3] & ~(((1u << bpp) - 1u) << shift)) | v << shift);
}

/* Unpacks the `size` stored bytes at `in` of a box_w x box_h glyph of bpp bits a pixel into out (room bytes):
 * stride 0 gives the raw layout, packed; another stride one byte a pixel (0 to 2^bpp-1) in rows of stride bytes.
 * 1 when done; 0 on damaged data or a box out does not hold. No division: cores without one stay fast. */
static int __user_font_unpack(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                              uint8_t * out, uint32_t stride, uint32_t room) {
    uint32_t count = box_w * box_h, raw, p = 0, x = 0, at = 0, kind = 0, previous = 0, mask, v = 0, length = 0, bit = 0;
    uint32_t next_row = stride != 0 ? stride - box_w : 0;
    __user_font_bits_t s;
    if(in == NULL || out == NULL || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || box_w > 255 || box_h > 255) return 0;
    raw = (count * bpp + 7u) / 8u;
    mask = (1u << bpp) - 1u;
    if(count == 0) return 1;
    if(stride == 0 ? raw > room : stride < box_w || (box_h - 1u) * stride + box_w > room) return 0;
    if(size > raw) return 0;
    s.in = in;
    s.bits = size * 8u;
    s.at = 0;
    while(p < count) {
        if(size == raw) {  /* stored raw: every pixel a literal */
            kind = 0;
            if(!__user_font_take(&s, bpp, &v)) return 0;
        } else {
            if(!__user_font_take(&s, 1, &bit)) return 0;
            if(bit == 0) kind = 0;
            else if(previous != 0) kind = 3u - previous;
            else {
                if(!__user_font_take(&s, 1, &bit)) return 0;
                kind = bit ? 2u : 1u;
            }
            if(kind == 0) {
                v = p >= box_w ? __user_font_pixel(out, p - box_w, at - stride, stride, bpp) ^ 1u : 1u;
                if(bpp > 1 && !__user_font_take(&s, bpp, &v)) return 0;
            } else if(!__user_font_take_run(&s, kind == 1u ? 1u : 0u, &length) || length > count - p) {
                return 0;
            }
        }
        if(kind == 0) length = 1;
        while(length-- > 0) {
            if(kind == 1u) v = p >= box_w ? __user_font_pixel(out, p - box_w, at - stride, stride, bpp) : 0;
            else if(kind == 2u) v = x != 0 ? __user_font_pixel(out, p - 1u, at - 1u, stride, bpp) : 0;
            __user_font_put(out, p, at, stride, bpp, v & mask);
            p++;
            at++;
            if(++x == box_w) {
                x = 0;
                at += next_row;
            }
        }
        previous = kind;
    }
    return 1;
}

)C";

// One static buffer serves every glyph, so a returned pointer shows its glyph only until the next
// call overwrites it. Stride 0 asks the decoder for the packed layout, the same as an uncompressed
// bitmap: a 10 x 12 glyph at 4 bpp fills (10*12*4+7)/8 = 60 bytes. Because sizeof is passed as the
// room, a glyph larger than the buffer gives NULL instead of an overrun. The version guard spares
// LVGL 9 builds this RAM.
const char kLvgl8BufferBlock[] = R"C(#if LVGL_VERSION_MAJOR < 9
//unpacked glyph: {largest_bitmap} bytes of RAM (the largest glyph at {bpp} bpp); LVGL 8 draws from it
static uint8_t __user_font_unpacked[{buffer_bytes}];

static const uint8_t * __user_font_unpack_lvgl8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp) {
    if(stored == NULL) return NULL;
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, __user_font_unpacked, 0, sizeof(__user_font_unpacked))) return NULL;
    return __user_font_unpacked;
}
#endif

)C";

// Works in two passes: the decoder first writes plain pixel values, one byte each, and only then
// are they scaled to coverage. Scaling while unpacking would break the runs, since the decoder
// reads earlier pixels back from the same buffer. The division is exact for every accepted depth:
// the factor is 255, 85, 17 or 1 for 1, 2, 4 or 8 bpp, so value 9 at 4 bpp becomes 153. Raw glyphs
// go to __user_font_unpack_a8, which the generated file must declare earlier.
const char kLvgl9UnpackBlock[] = R"C(/* the stored bytes of a glyph unpacked straight into the A8 draw buffer, as 8-bit coverage (0..255) */
static const void * __user_font_unpack_to_a8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h,
                                             uint8_t bpp, lv_draw_buf_t * draw_buf) {
    uint32_t scale = 255u / ((1u << bpp) - 1u);
    uint32_t stride, x, y;
    uint8_t * row;
    if(stored == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    if(size == (box_w * box_h * bpp + 7u) / 8u) return __user_font_unpack_a8(stored, box_w, box_h, bpp, draw_buf);  /* stored raw */
    stride = draw_buf->header.stride;
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, draw_buf->data, stride, draw_buf->data_size)) return NULL;
    row = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        for(x = 0; x < box_w; x++) row[x] = (uint8_t)(row[x] * scale);
        row += stride;
    }
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

)C";

// No length is stored in the font; it is the distance between neighbouring offsets, so the
// descriptors must stand in the same order as their bitmaps. Offsets 0, 40 and 95 in a
// glyph_bitmap of 130 bytes give lengths 40, 55 and 35. Extra bytes between or after the bitmaps
// would count as part of a glyph and could make the decoder mistake packed data for raw.
// glyph_bitmap must be visible here as an array, because sizeof a pointer would give a wrong end.
const char kArraySizeBlock[] = R"C(//stored bytes of glyph i: up to the next glyph's bitmap, the last one up to the end of glyph_bitmap
static uint32_t __user_font_stored_size(const lv_font_fmt_txt_dsc_t * fdsc, uint32_t i) {
    uint32_t end = i + 1u < fdsc->cmaps[0].list_length ? fdsc->glyph_dsc[i + 1u].bitmap_index : (uint32_t)sizeof(glyph_bitmap);
    return end - fdsc->glyph_dsc[i].bitmap_index;
}

)C";

// Here the bitmaps are not in a C array, so sizeof cannot tell where the last one ends and the
// writer fills in that offset. It must be counted from the same origin as bitmap_index. The number
// of glyphs comes from the glyph_dsc array itself, which therefore has to be complete and declared
// above this text.
const char kLevel1SizeBlock[] = R"C(//stored bytes of glyph i in the .bin: up to the next glyph's bitmap, the last one up to the end
#define __USER_FONT_BITMAP_END {bitmap_end}u
static uint32_t __user_font_stored_size(uint32_t i) {
    uint32_t end = i + 1u < sizeof(glyph_dsc) / sizeof(glyph_dsc[0]) ? glyph_dsc[i + 1u].bitmap_index : __USER_FONT_BITMAP_END;
    return end - glyph_dsc[i].bitmap_index;
}

)C";

CompressedTextBlocks buildCompressedTextBlocks() {
    CompressedTextBlocks b;
    // Captures the local b by reference so that all texts report into its one failure string; the
    // lambda must not outlive this function.
    auto generatedText = [&b](std::initializer_list<std::string_view> parts) { return joinedText(parts, b.failure); };
    // A member added to the struct needs its own line here, otherwise it stays empty without any
    // failure being reported.
    b.UnpackBlock = generatedText({kUnpackBlock});
    b.Lvgl8BufferBlock = generatedText({kLvgl8BufferBlock});
    b.Lvgl9UnpackBlock = generatedText({kLvgl9UnpackBlock});
    b.ArraySizeBlock = generatedText({kArraySizeBlock});
    b.Level1SizeBlock = generatedText({kLevel1SizeBlock});
    return b;
}

}  // namespace

const CompressedTextBlocks& compressedTextBlocks() {
    // A function-local static is initialised once, even when several threads make the first call,
    // and the returned reference stays valid until the program exits.
    static const CompressedTextBlocks blocks = buildCompressedTextBlocks();
    return blocks;
}

}  // namespace glyphsmith
