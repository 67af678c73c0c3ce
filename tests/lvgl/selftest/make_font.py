#!/usr/bin/env python3
"""Writes a small glyphsmith-format font (embedded C array, or .bin level 0 or
level 1 with its C stub) from FreeType's rendering, for the harness self-test.

FreeType's raw output comes from render_glyphs (built from render_glyphs.c);
everything else (packing to the output depth, the tables and the fixed C text)
happens here, independently of the checker's own decoding.

usage: make_font.py RENDER_GLYPHS FORM FONT_FILE SIZE BPP NAME CODES OUT_DIR [FAULT]
  FORM   array | level0 | level1
  CODES  comma-separated decimal code points, ascending
  FAULT  none | bitmap (one bitmap byte inverted) | descriptor (one ofs_y off
         by one) | buffer (the glyph buffer declared one byte too small)
Writes OUT_DIR/NAME.c, OUT_DIR/NAME.bin for the binary forms, and
OUT_DIR/NAME.codes, the expected letters one per line.
"""
import os
import struct
import subprocess
import sys

# The fixed texts of the generated C sources, byte for byte once encoded as GBK.
IncludeBlock = '''\
#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif
'''

CmapsBlock = '''\
static const lv_font_fmt_txt_cmap_t cmaps[] = {
    {
    .range_start = 0x%04x,
    .range_length = 0x%04x,
    .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
    .glyph_id_start = 0,
    .unicode_list = unicode_list,
    .glyph_id_ofs_list = NULL,
    .list_length = %d,
    }
};

'''

CacheBlock = '''\
#if LV_VERSION_CHECK(8, 0, 0)
static  lv_font_fmt_txt_glyph_cache_t cache;
#endif

'''

FontDscBlock = '''\
static lv_font_fmt_txt_dsc_t font_dsc = {
    .glyph_bitmap = glyph_bitmap,
    .glyph_dsc = glyph_dsc,
    .cmaps = cmaps,
    .cmap_num = 1,
    .bpp = %d,

    .kern_scale = 0,
    .kern_dsc = NULL,
    .kern_classes = 0,

#if LV_VERSION_CHECK(8, 0, 0)
    .cache = &cache,
#endif
};

'''

ArrayLookupBlock = '''\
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
        return true;
    }
    return false;
}

'''

ArrayFontObjectBlock = '''\
//字体名称: %s
//字模高度: %d pixel
lv_font_t %s = {
    .dsc = &font_dsc,
    .get_glyph_bitmap = __user_font_get_bitmap,
    .get_glyph_dsc = __user_font_get_glyph_dsc,
    .line_height = %d,
    .base_line = %d,
};

'''

Level0TypesBlock = '''\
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
}glyph_dsc_t;

'''

Level1TypesBlock = '''\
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

'''

BinHeaderBlock = '''\
static x_header_t __g_xbf_hd = {
    .min = 0x%04x,
    .max = 0x%04x,
    .bpp = %d,
};

'''

BinFontObjectBlock = '''\
//字体名称: %s
//字模高度: %d
//外部bin文件,字体信息等级:Level%d
lv_font_t %s = {
    .get_glyph_bitmap = __user_font_get_bitmap,
    .get_glyph_dsc = __user_font_get_glyph_dsc,
    .line_height = %d,
    .base_line = %d,
};
'''

Level0LookupBlock = '''\
//static uint8_t __g_font_buf[%d];

static uint8_t *__user_font_getdata(int offset, int size){

    return __g_font_buf;
}


static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
    uint32_t unicode_offset = sizeof(x_header_t)+(unicode_letter-__g_xbf_hd.min)*4;
    uint32_t *p_pos = (uint32_t *)__user_font_getdata(unicode_offset, 4);
    if( p_pos[0] != 0 ) {
        uint32_t pos = p_pos[0];
        glyph_dsc_t * gdsc = (glyph_dsc_t*)__user_font_getdata(pos, sizeof(glyph_dsc_t));
        return __user_font_getdata(pos+sizeof(glyph_dsc_t), gdsc->box_w*gdsc->box_h*__g_xbf_hd.bpp/8);
    }
    return NULL;
}


static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
    uint32_t unicode_offset = sizeof(x_header_t)+(unicode_letter-__g_xbf_hd.min)*4;
    uint32_t *p_pos = (uint32_t *)__user_font_getdata(unicode_offset, 4);
    if( p_pos[0] != 0 ) {
        glyph_dsc_t * gdsc = (glyph_dsc_t*)__user_font_getdata(p_pos[0], sizeof(glyph_dsc_t));
        dsc_out->adv_w = gdsc->adv_w;
        dsc_out->box_h = gdsc->box_h;
        dsc_out->box_w = gdsc->box_w;
        dsc_out->ofs_x = gdsc->ofs_x;
        dsc_out->ofs_y = gdsc->ofs_y;
        dsc_out->bpp   = __g_xbf_hd.bpp;
        return true;
    }
    return false;
}

'''

Level1LookupBlock = '''\
//static uint8_t __g_font_buf[%d];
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

static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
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

        return __user_font_getdata(glyph_dsc[i].bitmap_index, glyph_dsc[i].box_w*glyph_dsc[i].box_h*__g_xbf_hd.bpp/8);
    }
    return NULL;
}


static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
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
        return true;
    }
    return false;
}

'''

BitmapArrayOpen = 'static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n'
GlyphDscOpen = 'static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n'
GlyphDscRow = ('\t{.bitmap_index = %d, .adv_w = %d, .box_h = %d, .box_w = %d, '
               '.ofs_x = %d, .ofs_y = %d},/*(%s)*/\n')
UnicodeListOpen = 'static const uint16_t unicode_list[] = {\n'
UnicodeListRow = '\t0x%04x,\t/*(%s)*/\n'
CloseBlock = '\n};\n\n\n'

BLOCK_SIZES = {
    'IncludeBlock': (86, 5), 'BitmapArrayOpen': (65, 1), 'GlyphDscOpen': (57, 1),
    'GlyphDscRow': (96, 1), 'UnicodeListOpen': (41, 1), 'UnicodeListRow': (18, 1),
    'CloseBlock': (6, 4), 'CmapsBlock': (278, 12), 'CacheBlock': (83, 4),
    'FontDscBlock': (288, 16), 'ArrayLookupBlock': (2818, 88), 'ArrayFontObjectBlock': (219, 10),
    'Level0TypesBlock': (296, 18), 'Level1TypesBlock': (262, 15), 'BinHeaderBlock': (90, 6),
    'BinFontObjectBlock': (225, 9), 'Level0LookupBlock': (1571, 42), 'Level1LookupBlock': (2262, 75),
}

B = {}
for block_name, (byte_count, line_feeds) in BLOCK_SIZES.items():
    B[block_name] = globals()[block_name].encode('gbk')
    assert len(B[block_name]) == byte_count, block_name
    assert B[block_name].count(b'\n') == line_feeds, block_name


def trunc_div64(value):
    return -((-value) // 64) if value < 0 else value // 64


def to_int8(value):
    value &= 0xFF
    return value - 256 if value > 127 else value


def label(code):
    if code <= 128:
        return bytes([code])
    return bytes([0xE0 | (code >> 12), 0x80 | ((code >> 6) & 0x3F), 0x80 | (code & 0x3F)])


class Glyph:
    pass


def render(render_glyphs, font_file, size, bpp, codes):
    out = subprocess.run([render_glyphs, font_file, str(size), str(bpp)] + [str(c) for c in codes],
                         check=True, capture_output=True, text=True).stdout
    glyphs = []
    for line in out.splitlines():
        code, width, rows, pitch, bx, by, height, hexbytes = line.split()
        g = Glyph()
        g.code = int(code)
        raw = b'' if hexbytes == '-' else bytes.fromhex(hexbytes)
        pitch = abs(int(pitch))
        width, rows = int(width), int(rows)
        g.ofs_x = trunc_div64(int(bx))
        g.ofs_y = trunc_div64(int(by) - int(height))
        g.label = label(g.code)
        per_byte = 8 // bpp
        g.width = width
        g.box_w = width if bpp in (1, 8) or width % per_byte == 0 else width - width % per_byte + per_byte
        g.rows = rows
        g.row_bytes = pitch if bpp in (1, 8) else -(-pitch // per_byte)
        if g.code == 32:
            g.width = g.box_w = size // 4
            g.rows = 0
        g.data = pack(raw, g, bpp)
        glyphs.append(g)
    return glyphs


def pack(raw, g, bpp):
    if g.rows == 0:
        return b''
    if bpp == 8:
        return raw[:g.rows * g.row_bytes]
    if bpp == 1:
        bits = []
        for r in range(g.rows):
            for x in range(g.box_w):
                bits.append((raw[r * g.row_bytes + x // 8] >> (7 - x % 8)) & 1)
        bits += [0] * (-len(bits) % 8)
        return bytes(int(''.join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    per_byte = 8 // bpp
    gray = iter(raw)
    out = bytearray()
    for r in range(g.rows):
        for b in range(g.row_bytes):
            byte = 0
            for place in range(per_byte):
                column = b * per_byte + place
                value = (next(gray) >> (8 - bpp)) if column < g.width else 0
                byte = (byte << bpp) | value
            out.append(byte)
    return bytes(out)




def shade(v, bpp):
    if v == 0:
        return '.'
    if bpp == 2:
        return '.+%@'[v]
    if bpp == 4:
        return '+' if v // 3 == 0 else '.+*%@@'[v // 3]
    return '+' if v < 32 else '.+*&#%$@'[v // 32]


def dump(g, bpp):
    out = [b'/* %s */\n' % g.label]
    for i, byte in enumerate(g.data, start=1):
        out.append(b'0x%02x, ' % byte)
        if i % g.row_bytes == 0:
            if bpp != 1:
                preview = ''
                for v in g.data[i - g.row_bytes:i]:
                    for _ in range(8 // bpp):
                        preview += shade(v >> (8 - bpp), bpp)
                        v = (v << bpp) & 0xFF
                out.append(b'\t//' + preview.encode())
            out.append(b'\n')
    out.append(b'\n\n')
    return b''.join(out)


def tables(entries):
    out = [B['GlyphDscOpen']]
    for index, adv, g in entries:
        out.append(B['GlyphDscRow'] % (index, adv, g.rows & 0xFF, g.box_w & 0xFF, to_int8(g.ofs_x),
                                       to_int8(g.ofs_y), g.label))
    out += [B['CloseBlock'], B['UnicodeListOpen']]
    for _, _, g in entries:
        out.append(B['UnicodeListRow'] % (g.code, g.label))
    out += [B['UnicodeListRow'] % (0, b'list end'), B['CloseBlock']]
    return b''.join(out)


def advance(g):
    return max(0, to_int8(g.ofs_x) + g.width)


def line_box(glyphs):
    """line_height and base_line: every letter's box fits between them."""
    inked = [g for g in glyphs if g.rows > 0]
    lowest = min([0] + [g.ofs_y for g in inked])
    highest = max([0] + [g.ofs_y + g.rows for g in inked])
    return max(1, highest - lowest), -lowest


def array_font(glyphs, font_name, size, bpp, name):
    out = [B['IncludeBlock'], b'\n', B['BitmapArrayOpen'], b'\n']
    entries = []
    index = 0
    for g in glyphs:
        entries.append((index & 0xFFFFF, advance(g) & 0xFFF, g))
        out.append(dump(g, bpp))
        index += len(g.data)
    out += [B['CloseBlock'], b'\n', tables(entries)]
    out.append(B['CmapsBlock'] % (glyphs[0].code, glyphs[-1].code, len(glyphs)))
    out += [B['CacheBlock'], B['FontDscBlock'] % bpp, B['ArrayLookupBlock']]
    out.append(B['ArrayFontObjectBlock'] % ((font_name, size, name) + line_box(glyphs)))
    return b''.join(out), None


def level0_font(glyphs, font_name, size, bpp, name, buffer_shrink):
    low, high = glyphs[0].code, glyphs[-1].code
    table = bytearray(4 * (high - low + 1))
    records = bytearray()
    position = 8 + len(table)
    for g in glyphs:
        struct.pack_into('<I', table, 4 * (g.code - low), position + len(records))
        records += struct.pack('<BBBbbB', advance(g) & 0xFF, g.box_w & 0xFF, g.rows & 0xFF, to_int8(g.ofs_x),
                               to_int8(g.ofs_y), 0) + g.data
    binary = struct.pack('<HHB3x', low, high, bpp) + bytes(table) + bytes(records)
    largest = max(len(g.data) for g in glyphs) - buffer_shrink
    out = B['IncludeBlock'] + b'\n' + B['Level0TypesBlock'] + B['BinHeaderBlock'] % (low, high, bpp)
    out += B['Level0LookupBlock'] % largest
    out += B['BinFontObjectBlock'] % ((font_name, size, 0, name) + line_box(glyphs))
    return out, binary


def level1_font(glyphs, font_name, size, bpp, name, buffer_shrink):
    low, high = glyphs[0].code, glyphs[-1].code
    entries = []
    binary = bytearray()
    for g in glyphs:
        entries.append((len(binary), advance(g) & 0xFF, g))
        binary += g.data
    binary = bytes(binary)
    largest = max(len(g.data) for g in glyphs) - buffer_shrink
    out = B['IncludeBlock'] + b'\n' + B['Level1TypesBlock'] + B['BinHeaderBlock'] % (low, high, bpp)
    out += tables(entries) + B['Level1LookupBlock'] % largest
    out += B['BinFontObjectBlock'] % ((font_name, size, 1, name) + line_box(glyphs))
    return out, binary


def main(argv):
    if len(argv) not in (9, 10):
        sys.exit(__doc__)
    render_glyphs, form, font_file, size, bpp, name, codes, out_dir = argv[1:9]
    fault = argv[9] if len(argv) == 10 else 'none'
    size, bpp = int(size), int(bpp)
    codes = [int(c) for c in codes.split(',')]
    glyphs = render(render_glyphs, font_file, size, bpp, codes)
    with_bitmap = [g for g in glyphs if g.data]
    if fault == 'bitmap':
        victim = with_bitmap[len(with_bitmap) // 2]
        middle = len(victim.data) // 2
        victim.data = victim.data[:middle] + bytes([victim.data[middle] ^ 0xFF]) + victim.data[middle + 1:]
    elif fault == 'descriptor':
        with_bitmap[-1].ofs_y += 1
    font_name = os.path.basename(font_file).encode()
    shrink = 1 if fault == 'buffer' else 0
    if form == 'array':
        text, binary = array_font(glyphs, font_name, size, bpp, name.encode())
    elif form == 'level0':
        text, binary = level0_font(glyphs, font_name, size, bpp, name.encode(), shrink)
    elif form == 'level1':
        text, binary = level1_font(glyphs, font_name, size, bpp, name.encode(), shrink)
    else:
        sys.exit('unknown form ' + form)
    with open(os.path.join(out_dir, name + '.c'), 'wb') as f:
        f.write(text)
    if binary is not None:
        with open(os.path.join(out_dir, name + '.bin'), 'wb') as f:
            f.write(binary)
    with open(os.path.join(out_dir, name + '.codes'), 'w') as f:
        f.write(''.join('%d\n' % c for c in codes))


if __name__ == '__main__':
    main(sys.argv)
