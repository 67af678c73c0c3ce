/*
 * Serves a bitmap font to LVGL from an external .bin that is read piecewise instead of sitting in
 * memory as one array. A lookup checks the letter against the header range, then takes its
 * descriptor from a RAM cache or reads the letter's table slot and the record it points to. LVGL
 * asks for the descriptor first and the bitmap second; under LVGL 9 the descriptor carries the
 * record's position to the bitmap call, under LVGL 8 the bitmap call looks the letter up again.
 * The read buffer and the cache are shared by all calls without a lock, so calls must not overlap.
 */
#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

typedef struct{
    uint16_t min;
    uint16_t max;
    uint8_t  bpp;
    // The three reserved bytes bring the struct to 8 bytes, and its sizeof is used as the offset
    // of the slot table.
    uint8_t  reserved[3];
}x_header_t;
typedef struct{
    uint32_t pos;
}x_table_t;
// Byte-sized members leave no padding, so sizeof is 6, both the length of a stored record head and
// the distance from it to its bitmap.
typedef struct{
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
    uint8_t r;
}glyph_dsc_t;

static x_header_t __g_xbf_hd = {
    .min = 0x0041,
    .max = 0x0047,
    .bpp = 2,
};

//static uint8_t __g_font_buf[6];

static uint8_t *__user_font_getdata(int offset, int size){

    // The same buffer comes back on every call, so the bytes of one read must be used or copied
    // before the next.
    return __g_font_buf;
}


//descriptor cache: 128 entries, 1536 bytes of RAM (0 entries: every lookup reads the .bin)
#define __USER_FONT_CACHE_SIZE 128
#define __USER_FONT_CACHE_HOME(letter) ((letter) % __USER_FONT_CACHE_SIZE)
//a sound .bin: 101 bytes, records from offset 36, no read over 6 bytes; a record outside is damaged flash, read as no letter
#define __USER_FONT_BIN_SIZE 101u
// 8 header bytes plus 7 slots of 4 bytes (0x41 to 0x47) give 36.
#define __USER_FONT_FIRST_RECORD 36u
#define __USER_FONT_LARGEST_READ 6u
#define __USER_FONT_CACHE_PROBES 8
typedef struct{
    // 0 marks a letter already looked up and rejected; an accepted record lies at 36 or later.
    uint32_t pos;
    uint16_t letter;
    glyph_dsc_t dsc;
}x_cache_t;

#if __USER_FONT_CACHE_SIZE > 0
//the entry that holds unicode_letter, or the one to fill with it: an empty one near its home slot, else one taken in turn
static x_cache_t * __user_font_cache_entry(uint32_t unicode_letter, bool * found) {
    // Zeroed at start, so letter 0 means empty. This works because the range check in
    // __user_font_find keeps letter 0 out.
    static x_cache_t cache[__USER_FONT_CACHE_SIZE];
    static uint32_t next_victim;
    uint32_t home = __USER_FONT_CACHE_HOME(unicode_letter);
    x_cache_t * empty = NULL;
    uint32_t i;
    for( i = 0; i < __USER_FONT_CACHE_PROBES && i < __USER_FONT_CACHE_SIZE; i++ ) {
        // The probe window wraps at the end of the array: home 125 with i = 5 gives 130 - 128 =
        // slot 2.
        x_cache_t * entry = &cache[(home + i) < __USER_FONT_CACHE_SIZE ? home + i : home + i - __USER_FONT_CACHE_SIZE];
        if( entry->letter == unicode_letter ) {
            *found = true;
            return entry;
        }
        // The search goes on past an empty slot and remembers only the first, so a match later in
        // the window is still found.
        if( entry->letter == 0 && empty == NULL ) empty = entry;
    }
    *found = false;
    if( empty != NULL ) return empty;
    i = home + next_victim;
    // Steps through 0 to 7, so a replaced entry is still inside the window that later lookups
    // probe.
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
    // Slots are 4 bytes each, right after the header: 0x43 is the third letter, so its slot is at
    // 8 + 2 * 4 = 16.
    p = __user_font_getdata(sizeof(x_header_t)+(unicode_letter-__g_xbf_hd.min)*4, 4);
    // Built byte by byte, lowest first, so neither the core's byte order nor the buffer's
    // alignment matters.
    entry->pos = (uint32_t)p[0] | (uint32_t)p[1]<<8 | (uint32_t)p[2]<<16 | (uint32_t)p[3]<<24;
    // Set before the checks, so a rejected letter is remembered too and later hits return NULL
    // without reading again.
    entry->letter = (uint16_t)unicode_letter;
    // The head must fit in the file: the last accepted position is 101 - 6 = 95. This check also
    // keeps the subtraction in the size test below from wrapping.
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
    // Bits rounded up to whole bytes: a 3 x 5 box at 2 bpp has 30 bits, and (30 + 7) / 8 = 4.
    size = ((uint32_t)entry->dsc.box_w * entry->dsc.box_h * __g_xbf_hd.bpp + 7) / 8;
    if( size > __USER_FONT_LARGEST_READ || size > __USER_FONT_BIN_SIZE - sizeof(glyph_dsc_t) - entry->pos ) {
        entry->pos = 0;
        return NULL;
    }
    return entry;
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
    // Names the depth of the stored bits; __user_font_get_bitmap still delivers 8-bit coverage.
    dsc_out->format = bpp == 1 ? LV_FONT_GLYPH_FORMAT_A1 : bpp == 2 ? LV_FONT_GLYPH_FORMAT_A2 :
                      bpp == 4 ? LV_FONT_GLYPH_FORMAT_A4 : LV_FONT_GLYPH_FORMAT_A8;
    dsc_out->is_placeholder = 0;
#if LVGL_VERSION_MINOR >= 3 || LVGL_VERSION_MAJOR > 9
    dsc_out->stride = 0;
#endif
    // The record's position rather than the letter, so the bitmap call needs no lookup.
    dsc_out->gid.index = index;
}

/* box_w x box_h pixels of bpp bits each, packed from the most significant bit on,
 * become 8-bit coverage (0..255) in the rows of draw_buf. */
static const void * __user_font_unpack_a8(const uint8_t * bits, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                                          lv_draw_buf_t * draw_buf) {
    uint32_t mask = (1u << bpp) - 1u;
    // Stretches the top value to 255: at 2 bpp the mask is 3 and the scale 85, so pixel 2 becomes
    // 170.
    uint32_t scale = 255u / mask;
    uint32_t bit = 0;
    uint32_t stride, x, y;
    uint8_t * row;
    if(bits == NULL || draw_buf == NULL || box_w == 0 || box_h == 0) return NULL;
    stride = draw_buf->header.stride;
    // The last row needs only box_w bytes, not a full stride.
    if(stride < box_w || (box_h - 1u) * stride + box_w > draw_buf->data_size) return NULL;
    row = draw_buf->data;
    for(y = 0; y < box_h; y++) {
        for(x = 0; x < box_w; x++) {
            // At 2 bpp, bit 10 is in byte 1 and is shifted down by 8 - 2 - 2 = 4. The depth must
            // divide 8, or a pixel would straddle two bytes.
            row[x] = (uint8_t)(((bits[bit >> 3] >> (8u - bpp - (bit & 7u))) & mask) * scale);
            bit += bpp;
        }
        // Only the output moves to a new stride; bit runs on, as stored rows are not padded to
        // whole bytes.
        row += stride;
    }
    lv_draw_buf_flush_cache(draw_buf, NULL);
    return draw_buf;
}

static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    uint32_t size = (g_dsc->box_w * g_dsc->box_h * __g_xbf_hd.bpp + 7) / 8;
    if(g_dsc->gid.index == 0 || size == 0) return NULL;
    return __user_font_unpack_a8(__user_font_getdata(g_dsc->gid.index + sizeof(glyph_dsc_t), size),
                                 g_dsc->box_w, g_dsc->box_h, __g_xbf_hd.bpp, draw_buf);
}

static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    (void) unicode_letter_next;
    if(entry == NULL) return false;
    __user_font_fill_dsc(dsc_out, entry->dsc.adv_w, entry->dsc.box_w, entry->dsc.box_h, entry->dsc.ofs_x, entry->dsc.ofs_y,
                         __g_xbf_hd.bpp, entry->pos);
    return true;
}

#else

static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    if( entry == NULL ) {
        return NULL;
    }
    // LVGL 8 gets the packed bits as stored, in the shared read buffer, so they last only until
    // the next read.
    return __user_font_getdata(entry->pos+sizeof(glyph_dsc_t), (entry->dsc.box_w*entry->dsc.box_h*__g_xbf_hd.bpp+7)/8);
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
lv_font_t level0_bpp2_trim = {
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
