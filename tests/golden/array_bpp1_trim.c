#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {

/* A */
0xff, 
0xfe, 


/* B */
0xff, 
0xff, 


/* C */
0xff, 
0xff, 
0xc0, 


/* D */


/* E */
0xff, 0xff, 0xe0, 


/* F */
0xab, 
0x80, 


/* G */
0xff, 



};



static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {
	{.bitmap_index = 0, .adv_w = 6, .box_h = 3, .box_w = 5, .ofs_x = 1, .ofs_y = 2},/*(A)*/
	{.bitmap_index = 2, .adv_w = 2, .box_h = 4, .box_w = 4, .ofs_x = -2, .ofs_y = 0},/*(B)*/
	{.bitmap_index = 4, .adv_w = 3, .box_h = 6, .box_w = 3, .ofs_x = 0, .ofs_y = -4},/*(C)*/
	{.bitmap_index = 7, .adv_w = 1, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(D)*/
	{.bitmap_index = 7, .adv_w = 19, .box_h = 1, .box_w = 19, .ofs_x = 0, .ofs_y = 0},/*(E)*/
	{.bitmap_index = 10, .adv_w = 3, .box_h = 3, .box_w = 3, .ofs_x = 0, .ofs_y = 0},/*(F)*/
	{.bitmap_index = 12, .adv_w = 4, .box_h = 2, .box_w = 4, .ofs_x = 0, .ofs_y = 0},/*(G)*/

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


static const lv_font_fmt_txt_cmap_t cmaps[] = {
    {
    .range_start = 0x0041,
    .range_length = 0x0047,
    .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
    .glyph_id_start = 0,
    .unicode_list = unicode_list,
    .glyph_id_ofs_list = NULL,
    .list_length = 7,
    }
};

#if LV_VERSION_CHECK(8, 0, 0)
static  lv_font_fmt_txt_glyph_cache_t cache;
#endif

static lv_font_fmt_txt_dsc_t font_dsc = {
    .glyph_bitmap = glyph_bitmap,
    .glyph_dsc = glyph_dsc,
    .cmaps = cmaps,
    .cmap_num = 1,
    .bpp = 1,

    .kern_scale = 0,
    .kern_dsc = NULL,
    .kern_classes = 0,

#if LV_VERSION_CHECK(8, 0, 0)
    .cache = &cache,
#endif
};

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

static int32_t __user_font_find(const uint16_t * list, uint32_t length, uint32_t letter) {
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
    return __user_font_unpack_a8(&fdsc->glyph_bitmap[gdsc->bitmap_index], gdsc->box_w, gdsc->box_h, fdsc->bpp, draw_buf);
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

#else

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

//获取字符id对应的字符位图
static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    lv_font_fmt_txt_dsc_t * fdsc = (lv_font_fmt_txt_dsc_t *) font->dsc;

    if( unicode_letter<fdsc->cmaps[0].range_start || unicode_letter>fdsc->cmaps[0].range_length ) return false;

    int i;
#if LV_VERSION_CHECK(8, 0, 0)
    if( unicode_letter==fdsc->cache->last_letter ){
        i = fdsc->cache->last_glyph_id;
#else
    if( unicode_letter==fdsc->last_letter ){
        i = fdsc->last_glyph_id;
#endif
    }
    else{
        i = binsearch(fdsc->cmaps[0].unicode_list, fdsc->cmaps[0].list_length, unicode_letter);
    }
    if( i != -1 ) {
        const lv_font_fmt_txt_glyph_dsc_t * gdsc = &fdsc->glyph_dsc[i];
#if LV_VERSION_CHECK(8, 0, 0)
        fdsc->cache->last_glyph_id = i;
        fdsc->cache->last_letter = unicode_letter;
#else
        fdsc->last_glyph_id = i;
        fdsc->last_letter = unicode_letter;
#endif
        return &fdsc->glyph_bitmap[gdsc->bitmap_index];
    }
    return NULL;
}

//获取字符信息
static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    lv_font_fmt_txt_dsc_t * fdsc = (lv_font_fmt_txt_dsc_t *) font->dsc;
    (void) unicode_letter_next;

    if( unicode_letter<fdsc->cmaps[0].range_start || unicode_letter>fdsc->cmaps[0].range_length ) return false;

    int i;
#if LV_VERSION_CHECK(8, 0, 0)
    if( unicode_letter==fdsc->cache->last_letter ){
        i = fdsc->cache->last_glyph_id;
#else
    if( unicode_letter==fdsc->last_letter ){
        i = fdsc->last_glyph_id;
#endif
    }
    else{
        i = binsearch(fdsc->cmaps[0].unicode_list, fdsc->cmaps[0].list_length, unicode_letter);
    }
    if( i != -1 ) {
        const lv_font_fmt_txt_glyph_dsc_t * gdsc = &fdsc->glyph_dsc[i];
#if LV_VERSION_CHECK(8, 0, 0)
        fdsc->cache->last_glyph_id = i;
        fdsc->cache->last_letter = unicode_letter;
#else
        fdsc->last_glyph_id = i;
        fdsc->last_letter = unicode_letter;
#endif
        dsc_out->adv_w = gdsc->adv_w;
        dsc_out->box_h = gdsc->box_h;
        dsc_out->box_w = gdsc->box_w;
        dsc_out->ofs_x = gdsc->ofs_x;
        dsc_out->ofs_y = gdsc->ofs_y;
        dsc_out->bpp   = fdsc->bpp;
#if LV_VERSION_CHECK(8, 3, 0)
        dsc_out->is_placeholder = 0;
#endif
        return true;
    }
    return false;
}

#endif

//字体名称: glyphsmith-test.ttf
//字模高度: 16 pixel
lv_font_t array_bpp1_trim = {
    .dsc = &font_dsc,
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

