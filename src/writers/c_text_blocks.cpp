#include "writers/c_text_blocks.h"

#include "writers/aligned_text_blocks.h"
#include "writers/compressed_text_blocks.h"
#include "writers/lvgl9_text_blocks.h"
#include "writers/text_template.h"

namespace glyphsmith {

namespace {

// The texts are kept here in UTF-8 so they stay readable; joinedText()
// turns them into the bytes written, once. Where a compressed font differs,
// the two forms of the differing lines stand side by side and the shared
// parts around them are written once.

const char kIncludeBlock[] = R"C(#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif
)C";

// The array name is repeated in kFontDscBlock and in the taken names of c_names.cpp, so a new name
// has to be changed in all of them.
const char kBitmapArrayOpen[] = "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n";

// The type has to match the gdsc pointer in the array lookups, which index this table with the
// position binsearch returns.
const char kGlyphDscOpen[] = "static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n";
// Level 1 keeps its table in its own glyph_dsc_t, whose 32-bit index reaches past 1 MiB of bitmaps.
const char kLevel1GlyphDscOpen[] = "static const glyph_dsc_t glyph_dsc[] = {\n";

// The C array whose bitmaps pass LVGL's 20-bit bitmap_index: its own descriptor, which the lookups read.
const char kWideGlyphDscType[] = R"C(//the glyph bitmaps pass the 1 MiB that LVGL's 20-bit bitmap_index reaches: the lookups below
//read these descriptors, whose index has 32 bits, in place of lv_font_fmt_txt_glyph_dsc_t
typedef struct{
    uint32_t bitmap_index;
    uint16_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
}glyph_dsc_t;

)C";

// The outer braces are C, the inner ones are fields. Designated initialisers let the same row fit
// glyph_dsc_t of level 1 as well, although box_w comes before box_h there.
const char kGlyphDscRow[] =
    "\t{.bitmap_index = {bitmap_index}, .adv_w = {adv_w}, .box_h = {box_h}, .box_w = {box_w}, .ofs_x = {ofs_x}, "
    ".ofs_y = {ofs_y}},/*({label})*/\n";

// A letter's position here is also its index in glyph_dsc, so both tables need the same order. The
// list has to ascend, because binsearch halves it. Its 16-bit elements limit letters to 0xFFFF.
const char kUnicodeListOpen[] = "static const uint16_t unicode_list[] = {\n";

// The code is filled in as bare hexadecimal digits, as the 0x is already part of the row.
const char kUnicodeListRow[] = "\t0x{code},\t/*({label})*/\n";

// Starts with a line break, so the closing brace gets a line of its own whatever the last row
// ended with.
const char kCloseBlock[] = "\n};\n\n\n";

// Kept as stored files have it: range_length holds the last letter, not a length, and the lookups compare with it.
const char kCmapsBlock[] = R"C(static const lv_font_fmt_txt_cmap_t cmaps[] = {
    {
    .range_start = 0x{first_letter},
    .range_length = 0x{last_letter},
    .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
    .glyph_id_start = 0,
    .unicode_list = unicode_list,
    .glyph_id_ofs_list = NULL,
    .list_length = {letter_count},
    }
};

)C";

// Kept as stored files have it: two spaces after "static".
const char kCacheBlock[] = R"C(#if LV_VERSION_CHECK(8, 0, 0)
static  lv_font_fmt_txt_glyph_cache_t cache;
#endif

)C";

const char kFontDscBlock[] = R"C(static lv_font_fmt_txt_dsc_t font_dsc = {
    .glyph_bitmap = glyph_bitmap,
    .glyph_dsc = {glyph_dsc},
    .cmaps = cmaps,
    .cmap_num = 1,
    .bpp = {bpp},{stride_field}

    .kern_scale = {kern_scale},
    .kern_dsc = {kern_dsc},
    .kern_classes = {kern_classes},

#if LV_VERSION_CHECK(8, 0, 0)
    .cache = &cache,
#endif
};

)C";

// The C-array form's and level 1's search. Kept as stored files have it: the odd wording of the shift comment.
const char kBinsearch[] = R"C(//二分法查找字符id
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

)C";

// Kept as stored files have it: "return false" in a function that returns a pointer.
const char kArrayBitmapHead[] = R"C(//获取字符id对应的字符位图
static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    lv_font_fmt_txt_dsc_t * fdsc = (lv_font_fmt_txt_dsc_t *) font->dsc;

)C";

// Both lookups find the letter the same way: its index, remembered for the next call.
const char kArrayFindLetter[] = R"C(    if( unicode_letter<fdsc->cmaps[0].range_start || unicode_letter>fdsc->cmaps[0].range_length ) return false;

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
)C";

// Hands out a pointer into the constant array, so no bitmap is copied.
const char kArrayBitmapReturn[] = "        return &fdsc->glyph_bitmap[gdsc->bitmap_index];\n";
// The glyph row has no member for the stored size, so the size is asked for by the index i. The
// box and bpp tell the unpacker how large the result is.
const char kPackedArrayBitmapReturn[] =
    R"C(        return __user_font_unpack_lvgl8(&fdsc->glyph_bitmap[gdsc->bitmap_index], __user_font_stored_size(fdsc, i),
                                        gdsc->box_w, gdsc->box_h, fdsc->bpp);
)C";

// --stride: the padded rows copied unpadded (aligned_text_blocks.cpp).
const char kAlignedArrayBitmapReturn[] =
    "        return __user_font_unpad_lvgl8(&fdsc->glyph_bitmap[gdsc->bitmap_index], gdsc->box_w, gdsc->box_h);\n";

const char kArrayLookupMiddle[] = R"C(    }
    return NULL;
}

//获取字符信息
static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    lv_font_fmt_txt_dsc_t * fdsc = (lv_font_fmt_txt_dsc_t *) font->dsc;
    (void) unicode_letter_next;

)C";

const char kArrayDscTail[] = R"C(        dsc_out->adv_w = gdsc->adv_w;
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

)C";

// Kept as stored files have it: the size line says "pixel" here and not in the binary form's object.
const char kArrayFontObjectBlock[] = R"C(//字体名称: {font_name}
//字模高度: {size} pixel
lv_font_t {object_name} = {
    .dsc = &font_dsc,
    .get_glyph_bitmap = {get_glyph_bitmap},
    .get_glyph_dsc = {get_glyph_dsc},
    .line_height = {line_height},
    .base_line = {base_line},{static_bitmap_field}
{marks_fields}{fallback_field}};

)C";

// The font's underline, and from LVGL 9.6 the heights its text trimming reads.
const char kFontMarksFields[] = R"C(    .underline_position = {underline_position},
    .underline_thickness = {underline_thickness},
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 6)
    .cap_height = {cap_height},
    .x_height = {x_height},
#endif
)C";

// --lv-fallback: the font LVGL looks in at run time for the letters this one lacks.
const char kLvFallbackDeclaration[] = "extern const lv_font_t {object};\n\n";
const char kLvFallbackField[] = "    .fallback = &{object},\n";

// --header: NAME.h, what the generated .c offers, for the sources that use it.
const char kHeaderFileBlock[] = R"C(//{object_name}.h: what {object_name}.c offers, written together with it
#ifndef {guard}
#define {guard}

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

#ifdef __cplusplus
extern "C" {
#endif

LV_FONT_DECLARE({object_name})
{bin_lines}
#ifdef __cplusplus
} /*extern "C"*/
#endif

#endif /*{guard}*/
)C";

const char kHeaderBinLines[] = R"C(
//the .bin {object_name}.c reads: its size in bytes and its CRC-32 (IEEE 802.3, as zlib)
#define {object_name}_BIN_SIZE {bin_bytes}u
#define {object_name}_BIN_CRC32 0x{bin_crc}u
)C";

const char kHeaderBinMatchesLines[] = R"C(
//whether the .bin in flash is the one {object_name}.c was written with (reads all of it)
bool {object_name}_bin_matches(void);
)C";

// A line comment, so the name put in must not contain a line break.
const char kFallbackFontLine[] = "//fallback font: {font_name}\n";

// The .bin header of both levels.
const char kHeaderType[] = R"C(typedef struct{
    uint16_t min;
    uint16_t max;
    uint8_t  bpp;
    uint8_t  reserved[3];
}x_header_t;
)C";

// Left open so that the packed form can add a member before kRecordTypeTail closes the struct. The
// layout is that of the record in the .bin, where __user_font_find takes the bytes by position.
// The member r fills byte 5, which makes the plain record 6 bytes long and puts a following 16-bit
// size at byte 6 without padding.
const char kLevel0RecordTypeHead[] = R"C(typedef struct{
    uint32_t pos;
}x_table_t;
typedef struct{
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
    uint8_t r;
)C";
// Brings the record to 8 bytes. It belongs with kPackedRecordSizeRead, which reads bytes 6 and 7;
// use both or neither.
const char kPackedRecordSize[] = "    uint16_t size;\n";
// Closes the record struct of either level, which is why the type has the same name in both.
const char kRecordTypeTail[] = "}glyph_dsc_t;\n\n";

// Lives in the C file, not in the .bin, so the compiler may pad it freely. bitmap_index is a byte
// offset into the .bin, which at level 1 holds just the stored glyph bytes, starting at offset 0.
const char kLevel1RecordType[] = R"C(typedef struct{
    uint32_t bitmap_index;
    uint8_t adv_w;
    uint8_t box_w;
    uint8_t box_h;
    int8_t  ofs_x;
    int8_t  ofs_y;
)C";

// Gives the lookups their letter range and depth without a read. The reserved bytes are not named,
// so C sets them to zero.
const char kBinHeaderBlock[] = R"C(static x_header_t __g_xbf_hd = {
    .min = 0x{first_letter},
    .max = 0x{last_letter},
    .bpp = {bpp},
};

)C";

const char kBinFontObjectBlock[] = R"C(//字体名称: {font_name}
//字模高度: {size}
//外部bin文件,字体信息等级:Level{level}
lv_font_t {object_name} = {
    .get_glyph_bitmap = __user_font_get_bitmap,
    .get_glyph_dsc = {get_glyph_dsc},
    .line_height = {line_height},
    .base_line = {base_line},
{marks_fields}{fallback_field}};
)C";

// The buffer is declared in a comment: the user's project supplies __g_font_buf and the read.
const char kReadBuffer[] = R"C(//static uint8_t __g_font_buf[{buffer_bytes}];
)C";

// The body the user fills in, with the read of their board.
const char kUserGetdata[] = R"C(static uint8_t *__user_font_getdata(int offset, int size){

    return __g_font_buf;
}
)C";

// --read-function: the stub declares its buffer and reads through the
// firmware's function, so it compiles as written; it also knows the .bin it
// was written with, and offers the check of the one in flash.
const char kDeclaredReadBuffer[] = R"C(static uint8_t __g_font_buf[{buffer_bytes}];
)C";

// Each call overwrites the one buffer, so a returned pointer holds its data only until the next
// read. The check reads in pieces: a .bin of 2500 bytes with a buffer of 1024 takes reads of 1024,
// 1024 and 452. It uses the buffer too, so a bitmap fetched earlier is gone afterwards. The CRC
// starts with all bits set and is inverted at the end; the writer's crc32Update has to give the
// same value for the same bytes.
const char kReadFunctionGetdata[] = R"C(
//the firmware's read: size bytes of the .bin at offset into buf
extern void {read_function}(uint32_t offset, uint32_t size, uint8_t * buf);

static uint8_t *__user_font_getdata(int offset, int size){
    {read_function}((uint32_t)offset, (uint32_t)size, __g_font_buf);
    return __g_font_buf;
}

//the .bin this file was written with: {bin_bytes} bytes, CRC-32 0x{bin_crc}
#define __USER_FONT_WRITTEN_BIN_SIZE {bin_bytes}u
#define __USER_FONT_WRITTEN_BIN_CRC 0x{bin_crc}u

//whether the .bin {read_function} reads is the one this file was written with: all {bin_bytes} bytes read, in
//pieces of the read buffer, and their CRC-32 (IEEE 802.3, as zlib) compared; call it at start-up
bool {object_name}_bin_matches(void) {
    uint32_t crc = 0xFFFFFFFFu, offset = 0, piece, i, bit;
    while(offset < __USER_FONT_WRITTEN_BIN_SIZE) {
        piece = __USER_FONT_WRITTEN_BIN_SIZE - offset;
        if(piece > sizeof(__g_font_buf)) piece = (uint32_t)sizeof(__g_font_buf);
        {read_function}(offset, piece, __g_font_buf);
        for(i = 0; i < piece; i++) {
            crc ^= __g_font_buf[i];
            for(bit = 0; bit < 8; bit++) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        offset += piece;
    }
    return (crc ^ 0xFFFFFFFFu) == __USER_FONT_WRITTEN_BIN_CRC;
}
)C";

// Level 0 keeps the records of the letters asked in RAM, so the many lookups
// LVGL makes for one letter while it lays out and draws a label read the
// flash once. A letter lives in its home slot or one of the next few (a
// letter-sized direct-mapped table alone thrashes on colliding pairs); the
// slot and the record are read byte by byte, as no read of the .bin is aligned.
const char kLevel0CacheSizeBlock[] = R"C(//descriptor cache: {entries} entries, {ram_bytes} bytes of RAM (0 entries: every lookup reads the .bin)
#define __USER_FONT_CACHE_SIZE {entries}
#define __USER_FONT_CACHE_HOME(letter) ((letter) % __USER_FONT_CACHE_SIZE)
)C";

// External flash gets erased, half-written or corrupted: a record is taken
// only when it lies inside the file's records and its bitmap inside the file
// and the read buffer; any other is a missing letter.
const char kLevel0LimitsBlock[] = R"C(//a sound .bin: {bin_bytes} bytes, records from offset {first_record}, no read over {buffer_bytes} bytes; a record outside is damaged flash, read as no letter
#define __USER_FONT_BIN_SIZE {bin_bytes}u
#define __USER_FONT_FIRST_RECORD {first_record}u
#define __USER_FONT_LARGEST_READ {buffer_bytes}u
)C";

// Probes up to 8 slots from the home slot and wraps at the end: with 64 entries and home 62 it
// tries 62, 63, then 0 to 5. Letter 0 marks an empty slot, and pos 0 a letter known to be missing,
// so asking for that one again costs no read. If the probed slots are full, next_victim picks one
// in turn. The letter's slot in the .bin lies behind the 8-byte header: with min 0x20, letter 0x41
// is at 8 + 33 * 4 = 140. Numbers are put together from bytes, lowest first.
const char kLevel0CacheHead[] = R"C(#define __USER_FONT_CACHE_PROBES 8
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
)C";
// Rounds the bits up to whole bytes: a 7 by 9 box at 2 bpp has 126 bits, and (126 + 7) / 8 gives
// 16. The multiplication is done in 32 bits. kLevel0BitmapReturn reads by the same formula, so the
// limit check covers exactly that read.
const char kRecordStoredSize[] = "    size = ((uint32_t)entry->dsc.box_w * entry->dsc.box_h * __g_xbf_hd.bpp + 7) / 8;\n";
// A compressed length can't be worked out from the box, so it comes from the record, low byte
// first. It sets size for the check in kLevel0CacheTail, as the plain form does.
const char kPackedRecordSizeRead[] = R"C(    entry->dsc.size = (uint16_t)(p[6] | p[7]<<8);
    size = entry->dsc.size;
)C";
// The position was checked before, so the subtraction can't wrap below zero. In a .bin of 1000
// bytes, a 6-byte record at 900 leaves 94 bytes for its bitmap. A record that fails gets pos 0,
// which lets the cache answer NULL the next time without reading.
const char kLevel0CacheTail[] = R"C(    if( size > __USER_FONT_LARGEST_READ || size > __USER_FONT_BIN_SIZE - sizeof(glyph_dsc_t) - entry->pos ) {
        entry->pos = 0;
        return NULL;
    }
    return entry;
}

)C";

// One NULL test covers a letter outside the range, one without a record and one whose record was
// refused. The function stays open for the return line.
const char kLevel0BitmapHead[] = R"C(static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    if( entry == NULL ) {
        return NULL;
    }
)C";

// The bitmap lies directly behind its record. This read may overwrite the buffer the record came
// through, which does no harm, because __user_font_find has already copied the fields into the
// entry.
const char kLevel0BitmapReturn[] =
    "    return __user_font_getdata(entry->pos+sizeof(glyph_dsc_t), (entry->dsc.box_w*entry->dsc.box_h*__g_xbf_hd.bpp+7)/8);\n";
// Reads the stored bytes and passes them on with their length; the box and bpp describe the
// unpacked bitmap. Both uses of the size come from the entry, not from the read buffer.
const char kPackedLevel0BitmapReturn[] =
    R"C(    return __user_font_unpack_lvgl8(__user_font_getdata(entry->pos+sizeof(glyph_dsc_t), entry->dsc.size), entry->dsc.size,
                                    entry->dsc.box_w, entry->dsc.box_h, __g_xbf_hd.bpp);
)C";

// Closes the bitmap lookup, then fills the descriptor from the cached record. No bitmap is read
// here, so measuring text costs at most the slot and the record of each letter.
const char kLevel0LookupTail[] = R"C(}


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

)C";

// Shared by both level 1 lookups, so the bitmap call that follows a descriptor call for the same
// letter needs no search. It has to stand before them in the file.
const char kLevel1Memo[] = R"C(static uint32_t last_letter;
static uint32_t last_glyph_id;

)C";

const char kLevel1BitmapHead[] = R"C(static const uint8_t * __user_font_get_bitmap(const lv_font_t * font, uint32_t unicode_letter) {
    (void) font;
)C";

// Both level-1 lookups check the range and find the letter the same way, remembered for the next call.
const char kLevel1RangeCheck[] = R"C(    if( unicode_letter>__g_xbf_hd.max || unicode_letter<__g_xbf_hd.min ) {
        return NULL;
    }
)C";

// Kept as stored files have it: seven spaces before "int i;".
const char kLevel1BitmapMemo[] = R"C(       int i;
    if( unicode_letter==last_letter ){
        i = last_glyph_id;
        // return __g_font_buf; //若使用__g_font_buf, 这里可以直接返回上一个位图数据
    }
)C";

const char kLevel1FindLetter[] = R"C(    else{
        i = binsearch(unicode_list, sizeof(unicode_list)/sizeof(unicode_list[0]), unicode_letter);
    }
    if( i != -1 ) {
        last_glyph_id = i;
        last_letter = unicode_letter;

)C";

// Every call reads the .bin, even for the letter asked last; only the search is saved. The length
// is the box's bits rounded up to whole bytes.
const char kLevel1BitmapReturn[] =
    "        return __user_font_getdata(glyph_dsc[i].bitmap_index, (glyph_dsc[i].box_w*glyph_dsc[i].box_h*__g_xbf_hd.bpp+7)/8);\n";
// The stored size is looked up by index, as glyph_dsc_t has no member for it at level 1. The read
// and the unpacker have to get the same length, so both ask the same function.
const char kPackedLevel1BitmapReturn[] =
    R"C(        return __user_font_unpack_lvgl8(__user_font_getdata(glyph_dsc[i].bitmap_index, __user_font_stored_size((uint32_t)i)),
                                        __user_font_stored_size((uint32_t)i), glyph_dsc[i].box_w, glyph_dsc[i].box_h, __g_xbf_hd.bpp);
)C";

// Kept as stored files have it: "return NULL" in a function that returns bool.
const char kLevel1LookupMiddle[] = R"C(    }
    return NULL;
}


static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    (void) font;
    (void) unicode_letter_next;
)C";

const char kLevel1DscMemo[] = R"C(    int i;
    if( unicode_letter==last_letter ){
        i = last_glyph_id;
    }
)C";

const char kLevel1DscTail[] = R"C(        dsc_out->adv_w = glyph_dsc[i].adv_w;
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

)C";

CTextBlocks buildCTextBlocks() {
    CTextBlocks b;
    auto generatedText = [&b](std::initializer_list<std::string_view> parts) { return joinedText(parts, b.failure); };
    // Level 1's two lookups of its LVGL 8 code, which differ in what the bitmap one returns.
    auto level1Lookup = [&](std::string_view bitmapReturn) {
        return generatedText({kLevel1BitmapHead, kLevel1RangeCheck, kLevel1BitmapMemo, kLevel1FindLetter, bitmapReturn,
                              kLevel1LookupMiddle, kLevel1RangeCheck, kLevel1DscMemo, kLevel1FindLetter, kLevel1DscTail});
    };
    // The search, then the two lookups of the C array's LVGL 8 code, likewise.
    auto arrayLookup = [&](std::string_view bitmapReturn) {
        return generatedText({kBinsearch, kArrayBitmapHead, kArrayFindLetter, bitmapReturn, kArrayLookupMiddle,
                              kArrayFindLetter, kArrayDscTail});
    };
    b.IncludeBlock = generatedText({kIncludeBlock});
    b.BitmapArrayOpen = generatedText({kBitmapArrayOpen});
    b.GlyphDscOpen = generatedText({kGlyphDscOpen});
    b.Level1GlyphDscOpen = generatedText({kLevel1GlyphDscOpen});
    b.GlyphDscRow = generatedText({kGlyphDscRow});
    b.UnicodeListOpen = generatedText({kUnicodeListOpen});
    b.UnicodeListRow = generatedText({kUnicodeListRow});
    b.CloseBlock = generatedText({kCloseBlock});
    b.CmapsBlock = generatedText({kCmapsBlock});
    b.CacheBlock = generatedText({kCacheBlock});
    b.FontDscBlock = generatedText({kFontDscBlock});
    b.WideGlyphDscType = generatedText({kWideGlyphDscType});
    b.ArrayLookupBlock = arrayLookup(kArrayBitmapReturn);
    b.ArrayFontObjectBlock = generatedText({kArrayFontObjectBlock});
    b.Level0TypesBlock = generatedText({kHeaderType, kLevel0RecordTypeHead, kRecordTypeTail});
    b.Level1TypesBlock = generatedText({kHeaderType, kLevel1RecordType, kRecordTypeTail});
    b.BinHeaderBlock = generatedText({kBinHeaderBlock});
    b.FallbackFontLine = generatedText({kFallbackFontLine});
    b.BinFontObjectBlock = generatedText({kBinFontObjectBlock});
    b.FontMarksFields = generatedText({kFontMarksFields});
    b.HeaderFileBlock = generatedText({kHeaderFileBlock});
    b.HeaderBinLines = generatedText({kHeaderBinLines});
    b.HeaderBinMatchesLines = generatedText({kHeaderBinMatchesLines});
    b.LvFallbackDeclaration = generatedText({kLvFallbackDeclaration});
    b.LvFallbackField = generatedText({kLvFallbackField});
    b.Level0DataBlock = generatedText({kReadBuffer, "\n", kUserGetdata, "\n\n"});
    b.ReadFunctionLevel0DataBlock = generatedText({kDeclaredReadBuffer, kReadFunctionGetdata, "\n\n"});
    b.Level0CacheSizeBlock = generatedText({kLevel0CacheSizeBlock});
    b.Level0LimitsBlock = generatedText({kLevel0LimitsBlock});
    b.Level0CacheBlock = generatedText({kLevel0CacheHead, kRecordStoredSize, kLevel0CacheTail});
    b.Level0LookupBlock = generatedText({kLevel0BitmapHead, kLevel0BitmapReturn, kLevel0LookupTail});
    b.Level1DataBlock = generatedText({kReadBuffer, kLevel1Memo, kUserGetdata, "\n", kBinsearch});
    b.ReadFunctionLevel1DataBlock =
        generatedText({kDeclaredReadBuffer, kLevel1Memo, kReadFunctionGetdata, "\n", kBinsearch});
    b.Level1LookupBlock = level1Lookup(kLevel1BitmapReturn);

    b.PackedLevel0TypesBlock = generatedText({kHeaderType, kLevel0RecordTypeHead, kPackedRecordSize, kRecordTypeTail});
    b.PackedLevel0CacheBlock = generatedText({kLevel0CacheHead, kPackedRecordSizeRead, kLevel0CacheTail});
    b.PackedArrayLookupBlock = arrayLookup(kPackedArrayBitmapReturn);
    b.AlignedArrayLookupBlock = arrayLookup(kAlignedArrayBitmapReturn);
    b.PackedLevel0LookupBlock = generatedText({kLevel0BitmapHead, kPackedLevel0BitmapReturn, kLevel0LookupTail});
    b.PackedLevel1LookupBlock = level1Lookup(kPackedLevel1BitmapReturn);
    return b;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and later
// calls cost nothing. C++ guarantees that a static local is initialised once, even with several
// threads.
const CTextBlocks& cTextBlocks() {
    static const CTextBlocks blocks = buildCTextBlocks();
    return blocks;
}

Failure generatedTextsFailure() {
    for (const Failure* failure : {&cTextBlocks().failure, &lvgl9TextBlocks().failure, &compressedTextBlocks().failure,
                                       &alignedTextBlocks().failure})
        if (!failure->empty()) return *failure;
    return {};
}

}  // namespace glyphsmith
