#include "writers/compressed_text_blocks.h"

#include <stdexcept>

#include "writers/c_text_blocks.h"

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

const char kLvgl8BufferBlock[] = R"C(#if LVGL_VERSION_MAJOR < 9
//unpacked glyph: %d bytes of RAM (the largest glyph at %d bpp); LVGL 8 draws from it
static uint8_t __user_font_unpacked[%d];

static const uint8_t * __user_font_unpack_lvgl8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp) {
    if(stored == NULL) return NULL;
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, __user_font_unpacked, 0, sizeof(__user_font_unpacked))) return NULL;
    return __user_font_unpacked;
}
#endif

)C";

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

const char kArraySizeBlock[] = R"C(//stored bytes of glyph i: up to the next glyph's bitmap, the last one up to the end of glyph_bitmap
static uint32_t __user_font_stored_size(const lv_font_fmt_txt_dsc_t * fdsc, uint32_t i) {
    uint32_t end = i + 1u < fdsc->cmaps[0].list_length ? fdsc->glyph_dsc[i + 1u].bitmap_index : (uint32_t)sizeof(glyph_bitmap);
    return end - fdsc->glyph_dsc[i].bitmap_index;
}

)C";

const char kLevel1SizeBlock[] = R"C(//stored bytes of glyph i in the .bin: up to the next glyph's bitmap, the last one up to the end
#define __USER_FONT_BITMAP_END %uu
static uint32_t __user_font_stored_size(uint32_t i) {
    uint32_t end = i + 1u < sizeof(glyph_dsc) / sizeof(glyph_dsc[0]) ? glyph_dsc[i + 1u].bitmap_index : __USER_FONT_BITMAP_END;
    return end - glyph_dsc[i].bitmap_index;
}

)C";

// -c: gid.index is the glyph's place in glyph_dsc plus one, as uncompressed.
const char kArrayLookup9Block[] = R"C(static int32_t __user_font_find(const uint16_t * list, uint32_t length, uint32_t letter) {
    uint32_t low = 0, high = length;
    while(low < high) {
        uint32_t mid = low + (high - low) / 2;
        if(list[mid] < letter) low = mid + 1;
        else high = mid;
    }
    return low < length && list[low] == letter ? (int32_t)low : -1;
}

static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const lv_font_fmt_txt_dsc_t * fdsc = (const lv_font_fmt_txt_dsc_t *) g_dsc->resolved_font->dsc;
    const lv_font_fmt_txt_glyph_dsc_t * gdsc;
    uint32_t id = g_dsc->gid.index;
    if(id == 0 || id > fdsc->cmaps[0].list_length) return NULL;
    gdsc = &fdsc->glyph_dsc[id - 1];
    return __user_font_unpack_to_a8(&fdsc->glyph_bitmap[gdsc->bitmap_index], __user_font_stored_size(fdsc, id - 1),
                                    gdsc->box_w, gdsc->box_h, fdsc->bpp, draw_buf);
}

static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const lv_font_fmt_txt_dsc_t * fdsc = (const lv_font_fmt_txt_dsc_t *) font->dsc;
    const lv_font_fmt_txt_glyph_dsc_t * gdsc;
    int32_t i = __user_font_find(fdsc->cmaps[0].unicode_list, fdsc->cmaps[0].list_length, unicode_letter);
    (void) unicode_letter_next;
    if(i < 0) return false;
    gdsc = &fdsc->glyph_dsc[i];
    __user_font_fill_dsc(dsc_out, gdsc->adv_w, gdsc->box_w, gdsc->box_h, gdsc->ofs_x, gdsc->ofs_y, fdsc->bpp, (uint32_t)i + 1);
    return true;
}

)C";

// Level 0: gid.index is the letter, so the bitmap read finds the stored
// length in the descriptor cache (the lookup just filled it) and reads once.
const char kLevel0Lookup9Block[] = R"C(static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const x_cache_t * entry = __user_font_find(g_dsc->gid.index);
    if(entry == NULL || entry->dsc.size == 0) return NULL;
    return __user_font_unpack_to_a8(__user_font_getdata(entry->pos + sizeof(glyph_dsc_t), entry->dsc.size), entry->dsc.size,
                                    entry->dsc.box_w, entry->dsc.box_h, __g_xbf_hd.bpp, draw_buf);
}

static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    (void) unicode_letter_next;
    if(entry == NULL) return false;
    __user_font_fill_dsc(dsc_out, entry->dsc.adv_w, entry->dsc.box_w, entry->dsc.box_h, entry->dsc.ofs_x, entry->dsc.ofs_y,
                         __g_xbf_hd.bpp, unicode_letter);
    return true;
}

)C";

const char kLevel1Lookup9Block[] = R"C(static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const glyph_dsc_t * gdsc;
    uint32_t id = g_dsc->gid.index, size;
    if(id == 0 || id > sizeof(glyph_dsc) / sizeof(glyph_dsc[0])) return NULL;
    gdsc = &glyph_dsc[id - 1];
    size = __user_font_stored_size(id - 1);
    if(gdsc->box_w == 0 || gdsc->box_h == 0 || size == 0) return NULL;
    return __user_font_unpack_to_a8(__user_font_getdata(gdsc->bitmap_index, size), size, gdsc->box_w, gdsc->box_h,
                                    __g_xbf_hd.bpp, draw_buf);
}

static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const glyph_dsc_t * gdsc;
    int i;
    (void) font;
    (void) unicode_letter_next;
    if(unicode_letter > __g_xbf_hd.max || unicode_letter < __g_xbf_hd.min) return false;
    if(unicode_letter == last_letter) i = (int)last_glyph_id;
    else i = binsearch(unicode_list, sizeof(unicode_list) / sizeof(unicode_list[0]), unicode_letter);
    if(i == -1) return false;
    last_glyph_id = (uint32_t)i;
    last_letter = unicode_letter;
    gdsc = &glyph_dsc[i];
    __user_font_fill_dsc(dsc_out, gdsc->adv_w, gdsc->box_w, gdsc->box_h, gdsc->ofs_x, gdsc->ofs_y, __g_xbf_hd.bpp, (uint32_t)i + 1);
    return true;
}

)C";

// The uncompressed text with one line swapped; a line that is not found is a
// programming error, caught by the first test that builds the blocks.
std::string swapped(const std::string& text, const std::string& line, const std::string& replacement) {
    std::string::size_type at = text.find(line);
    if (at == std::string::npos || text.find(line, at + 1) != std::string::npos)
        throw std::logic_error("compressed text blocks: the line to swap is not in the text once: " + line);
    return text.substr(0, at) + replacement + text.substr(at + line.size());
}

CompressedTextBlocks buildCompressedTextBlocks() {
    const CTextBlocks& plain = cTextBlocks();
    CompressedTextBlocks blocks{kUnpackBlock,        kLvgl8BufferBlock,   kLvgl9UnpackBlock,
                                kArraySizeBlock,     kLevel1SizeBlock,    kArrayLookup9Block,
                                kLevel0Lookup9Block, kLevel1Lookup9Block, {}, {}, {}, {}, {}};
    blocks.Level0TypesBlock = swapped(plain.Level0TypesBlock, "    uint8_t r;\n", "    uint8_t r;\n    uint16_t size;\n");
    blocks.Level0CacheBlock = swapped(plain.Level0CacheBlock, "    entry->dsc.ofs_y = (int8_t)p[4];\n",
                                      "    entry->dsc.ofs_y = (int8_t)p[4];\n"
                                      "    entry->dsc.size = (uint16_t)(p[6] | p[7]<<8);\n");
    blocks.ArrayLookup8Block =
        swapped(plain.ArrayLookupBlock, "        return &fdsc->glyph_bitmap[gdsc->bitmap_index];\n",
                "        return __user_font_unpack_lvgl8(&fdsc->glyph_bitmap[gdsc->bitmap_index], __user_font_stored_size(fdsc, i),\n"
                "                                        gdsc->box_w, gdsc->box_h, fdsc->bpp);\n");
    blocks.Level0Lookup8Block = swapped(
        plain.Level0LookupBlock,
        "    return __user_font_getdata(entry->pos+sizeof(glyph_dsc_t), (entry->dsc.box_w*entry->dsc.box_h*__g_xbf_hd.bpp+7)/8);\n",
        "    return __user_font_unpack_lvgl8(__user_font_getdata(entry->pos+sizeof(glyph_dsc_t), entry->dsc.size), entry->dsc.size,\n"
        "                                    entry->dsc.box_w, entry->dsc.box_h, __g_xbf_hd.bpp);\n");
    blocks.Level1Lookup8Block = swapped(
        plain.Level1LookupBlock,
        "        return __user_font_getdata(glyph_dsc[i].bitmap_index, (glyph_dsc[i].box_w*glyph_dsc[i].box_h*__g_xbf_hd.bpp+7)/8);\n",
        "        return __user_font_unpack_lvgl8(__user_font_getdata(glyph_dsc[i].bitmap_index, __user_font_stored_size((uint32_t)i)),\n"
        "                                        __user_font_stored_size((uint32_t)i), glyph_dsc[i].box_w, glyph_dsc[i].box_h, __g_xbf_hd.bpp);\n");
    return blocks;
}

}  // namespace

const CompressedTextBlocks& compressedTextBlocks() {
    static const CompressedTextBlocks blocks = buildCompressedTextBlocks();
    return blocks;
}

}  // namespace glyphsmith
