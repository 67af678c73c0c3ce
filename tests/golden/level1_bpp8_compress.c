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

/* Compressed glyphs: each glyph's bitmap on its own. A glyph whose stored size equals its raw size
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

#if LVGL_VERSION_MAJOR < 9
//unpacked glyph: 19 bytes of RAM (the largest glyph at 8 bpp); LVGL 8 draws from it
static uint8_t __user_font_unpacked[19];

static const uint8_t * __user_font_unpack_lvgl8(const uint8_t * stored, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp) {
    if(stored == NULL) return NULL;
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
