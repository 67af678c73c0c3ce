/*
 * Provides an LVGL font for the codes 0x0041 to 0x0047 at 4 bits per pixel, with metrics compiled
 * in and bitmap bytes requested by offset and size through __user_font_getdata. A letter is
 * range-checked, turned into a table index by binary search or by the remembered last hit, and
 * that index selects its metrics. Under LVGL 9 the descriptor call stores the index plus one in
 * the descriptor, and the bitmap call reads it back and expands the pixels to 8-bit coverage.
 * Under LVGL 8 the bitmap call looks the letter up again and hands over the packed bits.
 */
#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

typedef struct{
    // Both bounds are inclusive; letters outside them are rejected before any search.
    uint16_t min;
    uint16_t max;
    uint8_t  bpp;
    uint8_t  reserved[3];
}x_header_t;
typedef struct{
    // Byte offset of the glyph's first pixel, so every glyph starts on a byte boundary even when
    // its last byte is partly filled.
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
    .bpp = 4,
};

// Entries run parallel to unicode_list: the index found there is used here. Offsets grow by the
// rounded-up packed size: the first glyph has 5 * 3 * 4 = 60 bits, so 8 bytes, and the second
// starts at 8. The empty fourth glyph takes no bytes, so the fifth shares its offset 25.
static const glyph_dsc_t glyph_dsc[] = {
	{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 5, .ofs_x = 1, .ofs_y = 2},/*(A)*/
	{.bitmap_index = 8, .adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/
	{.bitmap_index = 16, .adv_w = 3, .box_h = 6, .box_w = 3, .ofs_x = 0, .ofs_y = -4},/*(C)*/
	{.bitmap_index = 25, .adv_w = 0, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(D)*/
	{.bitmap_index = 25, .adv_w = 19, .box_h = 1, .box_w = 19, .ofs_x = 0, .ofs_y = 0},/*(E)*/
	{.bitmap_index = 35, .adv_w = 3, .box_h = 3, .box_w = 3, .ofs_x = 0, .ofs_y = 0},/*(F)*/
	{.bitmap_index = 40, .adv_w = 4, .box_h = 2, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*(G)*/

};


// Must stay in ascending order up to the end marker, because binsearch relies on it.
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


//static uint8_t __g_font_buf[10];
static uint32_t last_letter;
// Index belonging to last_letter; the two are updated together after a successful lookup. Their
// initial zeros cannot produce a false hit, since letter 0 fails the range check first.
static uint32_t last_glyph_id;

static uint8_t *__user_font_getdata(int offset, int size){

    return __g_font_buf;
}

//二分法查找字符id
static int binsearch(const uint16_t *sortedSeq, int seqLength, uint16_t keyData) {
    // The callers' length of 8 includes the end marker. Key 0x0047 probes indexes 3, 5 and 6 and
    // stops there, so codes within the header's range never reach the marker at 7.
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
    // Holds the table index plus one, leaving 0 to mean no glyph.
    dsc_out->gid.index = index;
}

/* box_w x box_h pixels of bpp bits each, packed from the most significant bit on,
 * become 8-bit coverage (0..255) in the rows of draw_buf. */
static const void * __user_font_unpack_a8(const uint8_t * bits, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                                          lv_draw_buf_t * draw_buf) {
    uint32_t mask = (1u << bpp) - 1u;
    // Stretches the largest pixel value to exactly 255: at 4 bpp the mask is 15 and the scale 17,
    // so 15 becomes 255 and 8 becomes 136.
    uint32_t scale = 255u / mask;
    uint32_t bit = 0;
    uint32_t stride, x, y;
    uint8_t * row;
    if(bits == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    stride = draw_buf->header.stride;
    // The last row needs only box_w bytes, not a full stride: a 5 x 3 box with stride 8 needs 2 *
    // 8 + 5 = 21 bytes.
    if(stride < box_w || (box_h - 1u) * stride + box_w > draw_buf->data_size) return NULL;
    row = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        for(x = 0; x < box_w; x++) {
            // At 4 bpp, bit 0 gives a shift of 4 (high nibble) and bit 4 a shift of 0 (low
            // nibble). This needs a bpp that divides 8, so no pixel straddles two bytes.
            row[x] = (uint8_t)(((bits[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask) * scale);
            bit += bpp;
        }
        // Only the output moves to a new row start; the bit position runs on, as packed rows have
        // no padding. With box_w 5, the second row starts at bit 20, in the low nibble of byte 2.
        row += stride;
    }
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const glyph_dsc_t * gdsc;
    uint32_t id = g_dsc->gid.index;
    // Rejects the reserved 0 and anything past the table before the index is formed by subtracting
    // one.
    if(id == 0 || id > sizeof(glyph_dsc) / sizeof(glyph_dsc[0])) return NULL;
    gdsc = &glyph_dsc[id - 1];
    if(gdsc->box_w == 0 || gdsc->box_h == 0) return NULL;
    return __user_font_unpack_a8(__user_font_getdata(gdsc->bitmap_index, (gdsc->box_w * gdsc->box_h * __g_xbf_hd.bpp + 7) / 8),
                                 gdsc->box_w, gdsc->box_h, __g_xbf_hd.bpp, draw_buf);
}

static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const glyph_dsc_t * gdsc;
    int i;
    (void) font;
    (void) unicode_letter_next;
    if(unicode_letter > __g_xbf_hd.max || unicode_letter < __g_xbf_hd.min) return false;
    // A repeated letter skips the search. The range check above also ensures the letter fits the
    // 16-bit key of binsearch.
    if(unicode_letter == last_letter) i = (int)last_glyph_id;
    else i = binsearch(unicode_list, sizeof(unicode_list) / sizeof(unicode_list[0]), unicode_letter);
    // A miss returns before the remembered pair is touched, so it keeps describing the last letter
    // found.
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

        // Adding 7 before dividing rounds up to whole bytes: 19 x 1 pixels at 4 bpp are 76 bits,
        // hence 10 bytes.
        return __user_font_getdata(glyph_dsc[i].bitmap_index, (glyph_dsc[i].box_w*glyph_dsc[i].box_h*__g_xbf_hd.bpp+7)/8);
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
        // Tells LVGL 8 how many bits each pixel takes in the packed bitmap.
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
lv_font_t level1_bpp4_trim = {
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
