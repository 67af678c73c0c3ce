#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

typedef struct{
    uint16_t min;
    uint16_t max;
    uint8_t  bpp;
    uint8_t  reserved[3];
}x_header_t;
typedef struct{
    uint32_t pos;
}x_table_t;
typedef struct{
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
    uint8_t r;
    uint16_t size;
}glyph_dsc_t;

static x_header_t __g_xbf_hd = {
    .min = 0x0041,
    .max = 0x0047,
    .bpp = 4,
};

//static uint8_t __g_font_buf[8];

static uint8_t *__user_font_getdata(int offset, int size){

    return __g_font_buf;
}


//descriptor cache: 128 entries, 2048 bytes of RAM (0 entries: every lookup reads the .bin)
#define __USER_FONT_CACHE_SIZE 128
#define __USER_FONT_CACHE_HOME(letter) ((letter) % __USER_FONT_CACHE_SIZE)
//a sound .bin: 110 bytes, records from offset 36, no read over 8 bytes; a record outside is damaged flash, read as no letter
#define __USER_FONT_BIN_SIZE 110u
#define __USER_FONT_FIRST_RECORD 36u
#define __USER_FONT_LARGEST_READ 8u
#define __USER_FONT_CACHE_PROBES 8
typedef struct{
    uint32_t pos;
    uint16_t letter;
    glyph_dsc_t dsc;
}x_cache_t;

#if __USER_FONT_CACHE_SIZE > 0
//the entry that holds unicode_letter, or the one to fill with it: an empty one near its home slot, else one taken in turn
static x_cache_t * __user_font_cache_entry(uint32_t unicode_letter, bool * found) {
    static x_cache_t cache[__USER_FONT_CACHE_SIZE];
    static uint32_t next_victim;
    uint32_t home = __USER_FONT_CACHE_HOME(unicode_letter);
    x_cache_t * empty = NULL;
    uint32_t i;
    for( i = 0; i < __USER_FONT_CACHE_PROBES && i < __USER_FONT_CACHE_SIZE; i++ ) {
        x_cache_t * entry = &cache[(home + i) < __USER_FONT_CACHE_SIZE ? home + i : home + i - __USER_FONT_CACHE_SIZE];
        if( entry->letter == unicode_letter ) {
            *found = true;
            return entry;
        }
        if( entry->letter == 0 && empty == NULL ) empty = entry;
    }
    *found = false;
    if( empty != NULL ) return empty;
    i = home + next_victim;
    next_victim = next_victim + 1 < __USER_FONT_CACHE_PROBES && next_victim + 1 < __USER_FONT_CACHE_SIZE ? next_victim + 1 : 0;
    return &cache[i < __USER_FONT_CACHE_SIZE ? i : i - __USER_FONT_CACHE_SIZE];
}
#endif

//the record of a letter, from the cache or from its slot and its record in the .bin; NULL: no such letter
static const x_cache_t * __user_font_find(uint32_t unicode_letter) {
    bool found = false;
    x_cache_t * entry;
    const uint8_t * p;
    uint32_t size;
    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
#if __USER_FONT_CACHE_SIZE > 0
    entry = __user_font_cache_entry(unicode_letter, &found);
#else
    static x_cache_t only;
    entry = &only;
#endif
    if( found ) {
        return entry->pos != 0 ? entry : NULL;
    }
    p = __user_font_getdata(sizeof(x_header_t)+(unicode_letter-__g_xbf_hd.min)*4, 4);
    entry->pos = (uint32_t)p[0] | (uint32_t)p[1]<<8 | (uint32_t)p[2]<<16 | (uint32_t)p[3]<<24;
    entry->letter = (uint16_t)unicode_letter;
    if( entry->pos < __USER_FONT_FIRST_RECORD || entry->pos > __USER_FONT_BIN_SIZE - sizeof(glyph_dsc_t) ) {
        entry->pos = 0;
        return NULL;
    }
    p = __user_font_getdata(entry->pos, sizeof(glyph_dsc_t));
    entry->dsc.adv_w = p[0];
    entry->dsc.box_w = p[1];
    entry->dsc.box_h = p[2];
    entry->dsc.ofs_x = (int8_t)p[3];
    entry->dsc.ofs_y = (int8_t)p[4];
    entry->dsc.size = (uint16_t)(p[6] | p[7]<<8);
    size = entry->dsc.size;
    if( size > __USER_FONT_LARGEST_READ || size > __USER_FONT_BIN_SIZE - sizeof(glyph_dsc_t) - entry->pos ) {
        entry->pos = 0;
        return NULL;
    }
    return entry;
}

#define __USER_FONT_BPP 4u
/* Compressed glyphs: each glyph's bitmap on its own. A glyph whose stored size equals its raw size
 * ((box_w*box_h*bpp+7)/8) is stored raw. Otherwise its pixels, rows top down, are a bit stream, most
 * significant bit first, of runs equal to the pixel above (0 above the first row), runs equal to the
 * pixel on the left (0 left of a row) and literal pixels (bpp bits; none at 1 bpp). Codes: after a
 * literal 0 literal, 10 above-run, 11 left-run; after a run 0 literal, 1 the other run. Run lengths
 * minus one in exp-Golomb code, order 1 for above-runs, 0 for left-runs. */
#if defined(__GNUC__) && (!defined(__arm__) || defined(__ARM_FEATURE_CLZ))
#define __USER_FONT_CLZ(v) ((uint32_t)__builtin_clz(v))
#else
static uint32_t __user_font_clz(uint32_t v) {  /* v != 0; a core without the instruction */
    uint32_t n = 0;
    while(!(v & 0x80000000u)) {
        v <<= 1;
        n++;
    }
    return n;
}
#define __USER_FONT_CLZ(v) __user_font_clz(v)
#endif

/* The look-ahead topped up to at least 25 bits while stored bytes are left: whole bytes after its `avail` bits.
 * A core that loads words at any address reads four at once while four are left (the bits of a further byte
 * that also land below the `avail` bits are that byte's own); another, or any with __USER_FONT_BYTE_READS
 * defined, two at once, then one at a time. */
#if !defined(__USER_FONT_BYTE_READS) && (!defined(__arm__) || defined(__ARM_FEATURE_UNALIGNED))
#define __USER_FONT_REFILL() do { if(avail <= 24u) { \
    if(end - in >= 4) { \
        look |= ((uint32_t)in[0] << 24 | (uint32_t)in[1] << 16 | (uint32_t)in[2] << 8 | in[3]) >> avail; \
        in += (32u - avail) >> 3; \
        avail += (32u - avail) & ~7u; \
    } else while(avail <= 24u && in < end) { look |= (uint32_t)*in++ << (24u - avail); avail += 8u; } } } while(0)
#else
#define __USER_FONT_REFILL() do { if(avail <= 16u && end - in >= 2) { look |= ((uint32_t)in[0] << 8 | in[1]) << (16u - avail); \
    in += 2; avail += 16u; } while(avail <= 24u && in < end) { look |= (uint32_t)*in++ << (24u - avail); avail += 8u; } } while(0)
#endif

/* one decoded row of 8-bit pixels packed at bpp bits after the bits already held in *acc */
static uint8_t * __user_font_pack_row(const uint8_t * line, uint32_t w, uint32_t bpp, uint8_t * o, uint32_t * acc,
                                      uint32_t * held) {
    uint32_t x = 0, a = *acc, h = *held;
    if(h == 0 && bpp == 4) for(; x + 1u < w; x += 2u) *o++ = (uint8_t)(line[x] << 4 | line[x + 1u]);
    if(h == 0 && bpp == 2) for(; x + 3u < w; x += 4u) *o++ = (uint8_t)(line[x] << 6 | line[x + 1u] << 4 | line[x + 2u] << 2 | line[x + 3u]);
    for(; x < w; x++) {
        a = a << bpp | line[x];
        h += bpp;
        if(h == 8u) {
            *o++ = (uint8_t)a;
            a = 0;
            h = 0;
        }
    }
    *acc = a;
    *held = h;
    return o;
}

/* The run after the token code: `kind` 1 above, 2 left; its length into `length`. The look-ahead
 * was topped up before the code, so it holds code and zeros (at most 2 + 17 bits); ends the decoder
 * with 0 on damaged data. */
#define __USER_FONT_RUN_LENGTH() do { \
    order = 2u - kind; \
    zeros = __USER_FONT_CLZ(look | 1u); \
    if(zeros < 12u && 2u * zeros + order < avail) { /* the whole code in the look-ahead, as for most runs */ \
        length = ((look << zeros) >> (31u - zeros - order)) - order; \
        zeros = 2u * zeros + order + 1u; \
        look <<= zeros; \
        avail -= zeros; \
        break; \
    } \
    if(look == 0) return 0; \
    zeros = __USER_FONT_CLZ(look); \
    if(zeros > 16u || zeros >= avail) return 0; \
    look <<= zeros; /* the leading one now on top */ \
    avail -= zeros; \
    __USER_FONT_REFILL(); \
    zeros += order; /* the bits after the leading one */ \
    if(zeros >= avail) return 0; \
    length = (look >> (31u - zeros)) - order; \
    look <<= zeros + 1u; \
    avail -= zeros + 1u; \
} while(0)

/* The token code of a run: the run kind after `previous`. */
#define __USER_FONT_RUN_KIND() do { \
    if(previous != 0) { kind = 3u - previous; look <<= 1; avail -= 1u; } \
    else { if(avail < 2u) return 0; kind = look & 0x40000000u ? 2u : 1u; look <<= 2; avail -= 2u; } \
    previous = kind; \
} while(0)

#if defined(__GNUC__)
#define __USER_FONT_INLINE static inline __attribute__((always_inline))  /* one copy a caller, its constants folded */
#else
#define __USER_FONT_INLINE static
#endif

/* Decodes the stream from `in` to `end` of a box_w x box_h glyph into one byte a pixel, the value times `scale`
 * (1, or 255/(2^bpp-1) for A8), in rows `stride` bytes apart from `out`. Stride 0 decodes every row in place in
 * the one line at out, where a run equal to the pixels above leaves them as they are, and packs it at bpp bits
 * into `packed` as it ends. Literals go straight to their pixels; runs are filled or copied as row segments. */
__USER_FONT_INLINE int __user_font_decode(const uint8_t * in, const uint8_t * end, uint32_t box_w, uint32_t box_h,
                                          uint32_t bpp, uint8_t * out, uint32_t stride, uint32_t scale, uint8_t * packed) {
    const uint8_t * from;
    uint8_t * p = out;
    uint8_t * row_end = out + box_w;
    uint8_t * stop;
    uint32_t rows = box_h, look = 0, avail = 0, previous = 0, kind, length, seg, v, zeros, order, acc = 0, held = 0;
    const uint32_t bits = 1u + bpp, top = ((1u << bpp) - 1u) * scale;
    const int32_t gap = (int32_t)stride - (int32_t)box_w;  /* from a row's end to the next row's start */
    for(;;) {
        if(p == row_end) {
            if(packed != NULL) packed = __user_font_pack_row(out, box_w, bpp, packed, &acc, &held);
            if(--rows == 0) break;
            p += gap;
            row_end += stride;
        }
        __USER_FONT_REFILL();
        if((int32_t)look >= 0) {  /* literals, as many as follow in the look-ahead */
            previous = 0;
            if(bpp == 1) {  /* the pixel above, flipped */
                if(avail == 0) return 0;
                *p = (uint8_t)((rows != box_h ? p[-(int32_t)stride] : 0u) ^ top);
                p++;
                look <<= 1;
                avail -= 1u;
                continue;
            }
            if(avail < bits) return 0;
            if((uint32_t)(row_end - p) > 32u / bits)  /* room for every literal the look-ahead can hold */
                do {
                    look <<= 1;
                    *p++ = (uint8_t)((look >> (32u - bpp)) * scale);
                    look <<= bpp;
                    avail -= bits;
                } while((int32_t)look >= 0 && avail >= bits);
            else
                do {
                    look <<= 1;
                    *p++ = (uint8_t)((look >> (32u - bpp)) * scale);
                    look <<= bpp;
                    avail -= bits;
                } while(p != row_end && (int32_t)look >= 0 && avail >= bits);
            continue;
        }
        __USER_FONT_RUN_KIND();
        __USER_FONT_RUN_LENGTH();
        v = kind == 2u && p != row_end - box_w ? p[-1] : 0u;
        if(length <= (uint32_t)(row_end - p)) {  /* inside the row, as most runs are */
            stop = p + length;
            if(kind == 2u || rows == box_h) do *p++ = (uint8_t)v; while(p != stop);
            else if(stride == 0) p = stop;
            else { from = p - stride; do *p++ = *from++; while(p != stop); }
            continue;
        }
        for(;;) {  /* across rows, a row segment at a time: left of a row, 0; above the first row, 0 */
            seg = (uint32_t)(row_end - p);
            if(seg > length) seg = length;
            stop = p + seg;
            length -= seg;
            if(kind == 2u || rows == box_h) do *p++ = (uint8_t)v; while(p != stop);  /* seg >= 1 */
            else if(stride == 0) p = stop;
            else { from = p - stride; do *p++ = *from++; while(p != stop); }
            if(length == 0) break;
            if(--rows == 0) return 0;  /* past the box's last pixel */
            if(packed != NULL) packed = __user_font_pack_row(out, box_w, bpp, packed, &acc, &held);
            p += gap;
            row_end += stride;
            v = 0;
        }
    }
    if(held != 0) *packed = (uint8_t)(acc << (8u - held));
    return 1;
}

/* Unpacks the `size` stored bytes at `in` of a box_w x box_h glyph of bpp bits a pixel into out (room bytes):
 * stride 0 gives the raw layout, packed (LVGL 8); another stride one byte a pixel of 8-bit coverage (0..255) in
 * rows of stride bytes (LVGL 9's A8). 1 when done; 0 on damaged data or a box out does not hold. No division:
 * cores without one stay fast. */
static int __user_font_unpack(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                              uint8_t * out, uint32_t stride, uint32_t room) {
    uint32_t count = box_w * box_h, raw, mask, scale, i, y, bit = 0;
    if(in == NULL || out == NULL || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || box_w > 255 || box_h > 255) return 0;
    raw = (count * bpp + 7u) / 8u;
    if(count == 0) return 1;
    if(stride == 0 ? raw > room : stride < box_w || (box_h - 1u) * stride + box_w > room) return 0;
    if(size > raw) return 0;
#ifdef __USER_FONT_BPP
    bpp = __USER_FONT_BPP;  /* the font's own depth, which the callers pass: a constant */
#endif
    mask = (1u << bpp) - 1u;
    scale = stride != 0 ? 255u / mask : 1u;
    if(size == raw) {  /* stored raw */
        for(i = 0; i < raw && stride == 0; i++) out[i] = in[i];
        for(y = 0; y < box_h && stride != 0; y++, out += stride)
            for(i = 0; i < box_w; i++, bit += bpp) out[i] = (uint8_t)(((in[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask) * scale);
        return 1;
    }
    if(stride != 0 || bpp == 8)  /* one byte a pixel (packed 8 bpp: rows without a gap, scale 1) */
        return __user_font_decode(in, in + size, box_w, box_h, bpp, out, stride != 0 ? stride : box_w, scale, NULL);
    {
        uint8_t line[256];
        return __user_font_decode(in, in + size, box_w, box_h, bpp, line, 0, 1u, out);
    }
}

#if LVGL_VERSION_MAJOR < 9
//unpacked glyph: 10 bytes of RAM (the largest glyph at 4 bpp); LVGL 8 draws from it
static uint8_t __user_font_unpacked[10];

static const uint8_t * __user_font_unpack_lvgl8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp) {
    if(stored == NULL) return NULL;
    if(size == (box_w * box_h * bpp + 7u) / 8u) return stored;  /* stored raw: drawn as it is */
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, __user_font_unpacked, 0, sizeof(__user_font_unpacked))) return NULL;
    return __user_font_unpacked;
}
#endif

#if LVGL_VERSION_MAJOR >= 9
#if LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR < 2
#error "this font needs LVGL 8, or LVGL 9.2 or later (9.0 and 9.1 have another get_glyph_bitmap)"
#endif

static void __user_font_fill_dsc(lv_font_glyph_dsc_t * dsc_out, uint32_t adv_w, uint32_t box_w, uint32_t box_h,
                                 int32_t ofs_x, int32_t ofs_y, uint8_t bpp, uint32_t index) {
    dsc_out->adv_w = (uint16_t)adv_w;
    dsc_out->box_w = (uint16_t)box_w;
    dsc_out->box_h = (uint16_t)box_h;
    dsc_out->ofs_x = (int16_t)ofs_x;
    dsc_out->ofs_y = (int16_t)ofs_y;
    dsc_out->format = bpp == 1 ? LV_FONT_GLYPH_FORMAT_A1 : bpp == 2 ? LV_FONT_GLYPH_FORMAT_A2 :
                      bpp == 4 ? LV_FONT_GLYPH_FORMAT_A4 : LV_FONT_GLYPH_FORMAT_A8;
    dsc_out->is_placeholder = 0;
#if LVGL_VERSION_MINOR >= 3 || LVGL_VERSION_MAJOR > 9
    dsc_out->stride = 0;
#endif
    dsc_out->gid.index = index;
}

/* box_w x box_h pixels of bpp bits each, packed from the most significant bit on,
 * become 8-bit coverage (0..255) in the rows of draw_buf. */
static const void * __user_font_unpack_a8(const uint8_t * bits, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                                          lv_draw_buf_t * draw_buf) {
    uint32_t mask = (1u << bpp) - 1u;
    uint32_t scale = 255u / mask;
    uint32_t bit = 0;
    uint32_t stride, x, y;
    uint8_t * row;
    if(bits == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    stride = draw_buf->header.stride;
    if(stride < box_w || (box_h - 1u) * stride + box_w > draw_buf->data_size) return NULL;
    row = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        for(x = 0; x < box_w; x++) {
            row[x] = (uint8_t)(((bits[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask) * scale);
            bit += bpp;
        }
        row += stride;
    }
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

/* the stored bytes of a glyph unpacked straight into the A8 draw buffer, as 8-bit coverage (0..255) */
static const void * __user_font_unpack_to_a8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h,
                                             uint8_t bpp, lv_draw_buf_t * draw_buf) {
    if(stored == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    if(size == (box_w * box_h * bpp + 7u) / 8u) return __user_font_unpack_a8(stored, box_w, box_h, bpp, draw_buf);  /* stored raw */
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, draw_buf->data, draw_buf->header.stride, draw_buf->data_size)) return NULL;
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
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

#else

static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    if( entry == NULL ) {
        return NULL;
    }
    return __user_font_unpack_lvgl8(__user_font_getdata(entry->pos+sizeof(glyph_dsc_t), entry->dsc.size), entry->dsc.size,
                                    entry->dsc.box_w, entry->dsc.box_h, __g_xbf_hd.bpp);
}


static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    (void) unicode_letter_next;
    if( entry == NULL ) {
        return false;
    }
    dsc_out->adv_w = entry->dsc.adv_w;
    dsc_out->box_h = entry->dsc.box_h;
    dsc_out->box_w = entry->dsc.box_w;
    dsc_out->ofs_x = entry->dsc.ofs_x;
    dsc_out->ofs_y = entry->dsc.ofs_y;
    dsc_out->bpp   = __g_xbf_hd.bpp;
#if LV_VERSION_CHECK(8, 3, 0)
    dsc_out->is_placeholder = 0;
#endif
    return true;
}

#endif

//字体名称: glyphsmith-test.ttf
//字模高度: 16
//外部bin文件,字体信息等级:Level0
lv_font_t level0_bpp4_compress = {
    .get_glyph_bitmap = __user_font_get_bitmap,
    .get_glyph_dsc = __user_font_get_glyph_dsc,
    .line_height = 9,
    .base_line = 4,
    .underline_position = 0,
    .underline_thickness = 1,
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 6)
    .cap_height = 0,
    .x_height = 0,
#endif
};
