#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

//8 bpp rows padded to 8 bytes, each glyph at a 32-byte boundary: LVGL 9.3 and later read the glyphs in place
#define __USER_FONT_ROW_BYTES(box_w) (((uint32_t)(box_w) + 8u - 1u) / 8u * 8u)

#ifndef __USER_FONT_BITMAP_ALIGN
#if defined(__GNUC__) || defined(__clang__) || defined(__CC_ARM)
#define __USER_FONT_BITMAP_ALIGN __attribute__((aligned(32)))
#elif defined(__IAR_SYSTEMS_ICC__)
#define __USER_FONT_BITMAP_ALIGN _Pragma("data_alignment=32")
#elif defined(_MSC_VER)
#define __USER_FONT_BITMAP_ALIGN __declspec(align(32))
#else
#error "glyph_bitmap must start at a 32-byte boundary: define __USER_FONT_BITMAP_ALIGN for this compiler"
#endif
#endif
__USER_FONT_BITMAP_ALIGN static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {

/* A */
0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@......
0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@......


/* 16 bytes to the next boundary */
0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 

/* B */
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....


/* 8 bytes to the next boundary */
0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 

/* C */
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....
0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//@@@.....


/* 8 bytes to the next boundary */
0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 

/* D */


/* E */
0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 	//@...@...
0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 	//@...@...
0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 	//@...@...
0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 	//@...@...


/* F */
0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 	//..@.....
0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 	//........
0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 	//........
0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 	//@@@@@@..



};



static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {
	{.bitmap_index = 0, .adv_w = 7, .box_h = 2, .box_w = 2, .ofs_x = 2, .ofs_y = 1},/*(A)*/
	{.bitmap_index = 32, .adv_w = 4, .box_h = 3, .box_w = 3, .ofs_x = 1, .ofs_y = 1},/*(B)*/
	{.bitmap_index = 64, .adv_w = 5, .box_h = 3, .box_w = 3, .ofs_x = 0, .ofs_y = 0},/*(C)*/
	{.bitmap_index = 96, .adv_w = 3, .box_h = 0, .box_w = 0, .ofs_x = 0, .ofs_y = 0},/*(D)*/
	{.bitmap_index = 96, .adv_w = 5, .box_h = 4, .box_w = 5, .ofs_x = 0, .ofs_y = 0},/*(E)*/
	{.bitmap_index = 128, .adv_w = 7, .box_h = 4, .box_w = 6, .ofs_x = 1, .ofs_y = 2},/*(F)*/

};


static const uint16_t unicode_list[] = {
	0x0041,	/*(A)*/
	0x0042,	/*(B)*/
	0x0043,	/*(C)*/
	0x0044,	/*(D)*/
	0x0045,	/*(E)*/
	0x0046,	/*(F)*/
	0x0000,	/*(list end)*/

};


static const lv_font_fmt_txt_cmap_t cmaps[] = {
    {
    .range_start = 0x0041,
    .range_length = 0x0046,
    .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
    .glyph_id_start = 0,
    .unicode_list = unicode_list,
    .glyph_id_ofs_list = NULL,
    .list_length = 6,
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
    .bpp = 8,
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 3)
    .stride = 8,
#endif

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
    dsc_out->stride = (uint16_t)__USER_FONT_ROW_BYTES(box_w);
#endif
    dsc_out->gid.index = index;
}

/* box_h rows of box_w coverage bytes, row_bytes apart, copied into the rows of draw_buf. */
static const void * __user_font_copy_rows(const uint8_t * rows, uint32_t row_bytes, uint32_t box_w, uint32_t box_h,
                                          lv_draw_buf_t * draw_buf) {
    uint32_t stride, y;
    uint8_t * out;
    if(rows == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    stride = draw_buf->header.stride;
    if(stride < box_w || (box_h - 1u) * stride + box_w > draw_buf->data_size) return NULL;
    out = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        lv_memcpy(out, rows, box_w);
        rows += row_bytes;
        out += stride;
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
#if LVGL_VERSION_MAJOR > 9 || LVGL_VERSION_MINOR >= 3
    if(g_dsc->req_raw_bitmap && draw_buf == NULL) return &fdsc->glyph_bitmap[gdsc->bitmap_index];
#endif
    return __user_font_copy_rows(&fdsc->glyph_bitmap[gdsc->bitmap_index], __USER_FONT_ROW_BYTES(gdsc->box_w), gdsc->box_w,
                                 gdsc->box_h, draw_buf);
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

//LVGL 8 reads a glyph's rows packed: they are copied here without their padding, 24 bytes for the largest glyph
static uint8_t __user_font_rows_lvgl8[24];

static const uint8_t * __user_font_unpad_lvgl8(const uint8_t * rows, uint32_t box_w, uint32_t box_h) {
    uint32_t y;
    if(box_w * box_h > sizeof(__user_font_rows_lvgl8)) return NULL;
    for(y = 0; y < box_h; y++) lv_memcpy(&__user_font_rows_lvgl8[y * box_w], &rows[y * __USER_FONT_ROW_BYTES(box_w)], box_w);
    return __user_font_rows_lvgl8;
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
        return __user_font_unpad_lvgl8(&fdsc->glyph_bitmap[gdsc->bitmap_index], gdsc->box_w, gdsc->box_h);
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

//字体名称: glyphsmith-margins.ttf
//字模高度: 16 pixel
lv_font_t array_bpp8_stride_align_trim = {
    .dsc = &font_dsc,
    .get_glyph_bitmap = __user_font_get_bitmap,
    .get_glyph_dsc = __user_font_get_glyph_dsc,
    .line_height = 8,
    .base_line = 2,
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 3)
    .static_bitmap = 1,
#endif
    .underline_position = 0,
    .underline_thickness = 1,
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 6)
    .cap_height = 0,
    .x_height = 0,
#endif
};

