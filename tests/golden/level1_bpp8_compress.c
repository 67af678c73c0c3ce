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
    uint32_t bitmap_index;
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
}glyph_dsc_t;

static x_header_t __g_xbf_hd = {
    .min = 0x0041,
    .max = 0x0047,
    .bpp = 8,
};

static const glyph_dsc_t glyph_dsc[] = {
	{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 5, .ofs_x = 1, .ofs_y = 2},/*(A)*/
	{.bitmap_index = 3, .adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/
	{.bitmap_index = 6, .adv_w = 3, .box_h = 6, .box_w = 3, .ofs_x = 0, .ofs_y = -4},/*(C)*/
	{.bitmap_index = 9, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(D)*/
	{.bitmap_index = 9, .adv_w = 19, .box_h = 1, .box_w = 19, .ofs_x = 0, .ofs_y = 0},/*(E)*/
	{.bitmap_index = 12, .adv_w = 3, .box_h = 3, .box_w = 3, .ofs_x = 0, .ofs_y = 0},/*(F)*/
	{.bitmap_index = 20, .adv_w = 4, .box_h = 2, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*(G)*/

};


static const uint16_t unicode_list[] = {
	0x0041,	/*(A)*/
	0x0042,	/*(B)*/
	0x0043,	/*(C)*/
	0x0044,	/*(D)*/
	0x0045,	/*(E)*/
	0x0046,	/*(F)*/
	0x0047,	/*(G)*/
	0x0000,	/*(list end)*/

};


//static uint8_t __g_font_buf[8];
static uint32_t last_letter;
static uint32_t last_glyph_id;

static uint8_t *__user_font_getdata(int offset, int size){

    return __g_font_buf;
}

//二分法查找字符id
static int binsearch(const uint16_t *sortedSeq, int seqLength, uint16_t keyData) {
    int low = 0, mid, high = seqLength - 1;
    while (low <= high) {
        mid = (low + high)>>1;//右移1位等于是/2, 奇数, 无论奇偶, 有个值就行
        if (keyData < sortedSeq[mid]) {
            high = mid - 1;//是mid-1, 因为mid已经比较过了
        }
        else if (keyData > sortedSeq[mid]) {
            low = mid + 1;
        }
        else {
            return mid;
        }
    }
    return -1;
}

#define __USER_FONT_BPP 8u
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
//unpacked glyph: 19 bytes of RAM (the largest glyph at 8 bpp); LVGL 8 draws from it
static uint8_t __user_font_unpacked[19];

static const uint8_t * __user_font_unpack_lvgl8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp) {
    if(stored == NULL) return NULL;
    if(size == (box_w * box_h * bpp + 7u) / 8u) return stored;  /* stored raw: drawn as it is */
    if(!__user_font_unpack(stored, size, box_w, box_h, bpp, __user_font_unpacked, 0, sizeof(__user_font_unpacked))) return NULL;
    return __user_font_unpacked;
}
#endif

//stored bytes of glyph i in the .bin: up to the next glyph's bitmap, the last one up to the end
#define __USER_FONT_BITMAP_END 23u
static uint32_t __user_font_stored_size(uint32_t i) {
    uint32_t end = i + 1u < sizeof(glyph_dsc) / sizeof(glyph_dsc[0]) ? glyph_dsc[i + 1u].bitmap_index : __USER_FONT_BITMAP_END;
    return end - glyph_dsc[i].bitmap_index;
}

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

#else

static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    (void) font;
    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
       int i;
    if( unicode_letter==last_letter ){
        i = last_glyph_id;
        // return __g_font_buf; //若使用__g_font_buf, 这里可以直接返回上一个位图数据
    }
    else{
        i = binsearch(unicode_list, sizeof(unicode_list)/sizeof(unicode_list[0]), unicode_letter);
    }
    if( i != -1 ) {
        last_glyph_id = i;
        last_letter = unicode_letter;

        return __user_font_unpack_lvgl8(__user_font_getdata(glyph_dsc[i].bitmap_index, __user_font_stored_size((uint32_t)i)),
                                        __user_font_stored_size((uint32_t)i), glyph_dsc[i].box_w, glyph_dsc[i].box_h, __g_xbf_hd.bpp);
    }
    return NULL;
}


static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    (void) font;
    (void) unicode_letter_next;
    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
    int i;
    if( unicode_letter==last_letter ){
        i = last_glyph_id;
    }
    else{
        i = binsearch(unicode_list, sizeof(unicode_list)/sizeof(unicode_list[0]), unicode_letter);
    }
    if( i != -1 ) {
        last_glyph_id = i;
        last_letter = unicode_letter;

        dsc_out->adv_w = glyph_dsc[i].adv_w;
        dsc_out->box_h = glyph_dsc[i].box_h;
        dsc_out->box_w = glyph_dsc[i].box_w;
        dsc_out->ofs_x = glyph_dsc[i].ofs_x;
        dsc_out->ofs_y = glyph_dsc[i].ofs_y;
        dsc_out->bpp   = __g_xbf_hd.bpp;
#if LV_VERSION_CHECK(8, 3, 0)
        dsc_out->is_placeholder = 0;
#endif
        return true;
    }
    return false;
}

#endif

//字体名称: glyphsmith-test.ttf
//字模高度: 16
//外部bin文件,字体信息等级:Level1
lv_font_t level1_bpp8_compress = {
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
