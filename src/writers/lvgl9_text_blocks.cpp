/*
 * Holds the C source of the LVGL 9 glyph lookups as literal pieces and joins them, on first use,
 * into the blocks a writer pastes into a generated font. Each lookup is a pair of callbacks: the
 * descriptor one leaves a value in gid.index, and the bitmap one reads it back to find the pixels,
 * so the pieces joined into one block must agree on what that value means. Several pieces stop in
 * the middle of a function or a call, which makes their order in buildLvgl9TextBlocks part of the
 * code.
 */
#include "writers/lvgl9_text_blocks.h"

#include "writers/text_template.h"

namespace glyphsmith {

namespace {

// Where a compressed font differs, the two forms of the differing lines stand
// side by side and the shared parts around them are written once.

// Opens the LVGL 9 branch of a generated source; the LVGL 8 text follows #else.
const char kBranchOpen[] = R"C(#if LVGL_VERSION_MAJOR >= 9
#if LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR < 2
#error "this font needs LVGL 8, or LVGL 9.2 or later (9.0 and 9.1 have another get_glyph_bitmap)"
#endif

)C";

const char kBranchElse[] = "#else\n\n";

// One #endif is enough: the version check inside kBranchOpen closes its own #if, so only the outer
// one is still open here.
const char kBranchClose[] = "#endif\n\n";

// Shared by every form: the descriptor as LVGL 9 wants it, and the stored
// pixels unpacked into the A8 draw buffer LVGL hands over.
const char kFillDscBlock[] = R"C(static void __user_font_fill_dsc(lv_font_glyph_dsc_t * dsc_out, uint32_t adv_w, uint32_t box_w, uint32_t box_h,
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
    dsc_out->stride = {glyph_stride};
#endif
    dsc_out->gid.index = index;
}

)C";

// The scale stretches the largest pixel value to 255: at 4 bpp the mask is 15 and the scale 17, so
// 9 becomes 153. Rows are not padded: with 3 pixels a row at 4 bpp, the second row starts at bit
// 12, the low half of byte 1 (shift 8 - 4 - 4 = 0). A pixel is read from a single byte, so bpp
// must divide 8. The last row needs only box_w bytes, not a full stride: a 10 x 3 box with stride
// 16 needs 2 * 16 + 10 = 42.
const char kUnpackA8Block[] = R"C(/* box_w x box_h pixels of bpp bits each, packed from the most significant bit on,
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

)C";

// The C-array form: gid.index is the glyph's place in glyph_dsc plus one.
const char kArrayBitmapHead[] = R"C(static int32_t __user_font_find(const uint16_t * list, uint32_t length, uint32_t letter) {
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
)C";

// bitmap_index counts bytes, so each glyph starts on a whole byte. An empty box needs no test
// here, as the unpacker answers NULL for it.
const char kArrayBitmapReturn[] =
    "    return __user_font_unpack_a8(&fdsc->glyph_bitmap[gdsc->bitmap_index], gdsc->box_w, gdsc->box_h, fdsc->bpp, draw_buf);\n";
// A compressed length can't be worked out from the box, so it is looked up by the glyph's place
// counted from 0. The head has already refused id 0, so id - 1 can't wrap.
const char kPackedArrayBitmapReturn[] =
    R"C(    return __user_font_unpack_to_a8(&fdsc->glyph_bitmap[gdsc->bitmap_index], __user_font_stored_size(fdsc, id - 1),
                                    gdsc->box_w, gdsc->box_h, fdsc->bpp, draw_buf);
)C";

// --stride, --align: LVGL 9.3 and later ask for the stored rows to read them in
// place through lv_font_get_glyph_static_bitmap, which hands no draw buffer; a
// renderer that sets req_raw_bitmap and hands one (NemaGFX) reads the buffer.
const char kAlignedArrayBitmapReturn[] = R"C(#if LVGL_VERSION_MAJOR > 9 || LVGL_VERSION_MINOR >= 3
    if(g_dsc->req_raw_bitmap && draw_buf == NULL) return &fdsc->glyph_bitmap[gdsc->bitmap_index];
#endif
    return __user_font_copy_rows(&fdsc->glyph_bitmap[gdsc->bitmap_index], __USER_FONT_ROW_BYTES(gdsc->box_w), gdsc->box_w,
                                 gdsc->box_h, draw_buf);
)C";

// The first brace closes the bitmap function that kArrayBitmapHead opened. The letter is compared
// with the list entries directly, so the list must be sorted and hold whole codes, not offsets
// from a range start; its 16-bit entries never match a letter above U+FFFF. A letter at place 4
// gets index 5, which the bitmap function turns back into glyph_dsc[4], leaving 0 to mean no
// glyph.
const char kArrayGlyphDsc[] = R"C(}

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

// Level 0: gid.index is the record's offset in the .bin (never 0, the header
// comes first), found through the descriptor cache.
const char kLevel0Bitmap[] = R"C(static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    uint32_t size = (g_dsc->box_w * g_dsc->box_h * __g_xbf_hd.bpp + 7) / 8;
    if(g_dsc->gid.index == 0 || size == 0) return NULL;
    return __user_font_unpack_a8(__user_font_getdata(g_dsc->gid.index + sizeof(glyph_dsc_t), size),
                                 g_dsc->box_w, g_dsc->box_h, __g_xbf_hd.bpp, draw_buf);
}

)C";
// Compressed, gid.index is the letter, so the bitmap read finds the stored
// length in the descriptor cache (the lookup just filled it) and reads once.
const char kPackedLevel0Bitmap[] = R"C(static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const x_cache_t * entry = __user_font_find(g_dsc->gid.index);
    if(entry == NULL || entry->dsc.size == 0) return NULL;
    return __user_font_unpack_to_a8(__user_font_getdata(entry->pos + sizeof(glyph_dsc_t), entry->dsc.size), entry->dsc.size,
                                    entry->dsc.box_w, entry->dsc.box_h, __g_xbf_hd.bpp, draw_buf);
}

)C";

// Ends inside the argument list of __user_font_fill_dsc; the piece that follows must supply bpp
// and the index and close the call.
const char kLevel0GlyphDscHead[] = R"C(static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const x_cache_t * entry = __user_font_find(unicode_letter);
    (void) font;
    (void) unicode_letter_next;
    if(entry == NULL) return false;
    __user_font_fill_dsc(dsc_out, entry->dsc.adv_w, entry->dsc.box_w, entry->dsc.box_h, entry->dsc.ofs_x, entry->dsc.ofs_y,
)C";
// Goes with kLevel0Bitmap, which adds sizeof(glyph_dsc_t) to this position to reach the pixels.
const char kLevel0GlyphId[] = "                         __g_xbf_hd.bpp, entry->pos);\n";
// Goes with kPackedLevel0Bitmap, which searches by letter; given entry->pos it would look up a
// file offset as if it were a letter.
const char kPackedLevel0GlyphId[] = "                         __g_xbf_hd.bpp, unicode_letter);\n";
const char kLevel0GlyphDscTail[] = "    return true;\n}\n\n";

// Level 1: gid.index is the glyph's place in glyph_dsc plus one.
const char kLevel1BitmapOpen[] = R"C(static const void * __user_font_get_bitmap(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf) {
    const glyph_dsc_t * gdsc;
)C";
const char kLevel1BitmapId[] = "    uint32_t id = g_dsc->gid.index;\n";
// Declares the size that kPackedLevel1BitmapRead assigns, so these two pieces have to be used
// together.
const char kPackedLevel1BitmapId[] = "    uint32_t id = g_dsc->gid.index, size;\n";

// Both ends are tested before the subtraction: id is unsigned, and 0 - 1 would wrap to the largest
// value.
const char kLevel1BitmapFind[] = R"C(    if(id == 0 || id > sizeof(glyph_dsc) / sizeof(glyph_dsc[0])) return NULL;
    gdsc = &glyph_dsc[id - 1];
)C";

// The size is rounded up to whole bytes: a 5 x 7 box at 4 bpp has 140 bits, and (140 + 7) / 8
// gives 18. Empty boxes leave first, so no read of zero bytes is asked for.
const char kLevel1BitmapRead[] = R"C(    if(gdsc->box_w == 0 || gdsc->box_h == 0) return NULL;
    return __user_font_unpack_a8(__user_font_getdata(gdsc->bitmap_index, (gdsc->box_w * gdsc->box_h * __g_xbf_hd.bpp + 7) / 8),
                                 gdsc->box_w, gdsc->box_h, __g_xbf_hd.bpp, draw_buf);
}

)C";
// The stored size serves twice, as the length to read and as the length of the unpacker's input. A
// size of 0 ends the call before anything is read.
const char kPackedLevel1BitmapRead[] = R"C(    size = __user_font_stored_size(id - 1);
    if(gdsc->box_w == 0 || gdsc->box_h == 0 || size == 0) return NULL;
    return __user_font_unpack_to_a8(__user_font_getdata(gdsc->bitmap_index, size), size, gdsc->box_w, gdsc->box_h,
                                    __g_xbf_hd.bpp, draw_buf);
}

)C";

// The last letter found is remembered with its place, so asking for it again skips the search.
// Both values change together and only after a successful search; a miss returns earlier and
// leaves the pair matching. The index is again the place plus one, as kLevel1BitmapFind expects.
const char kLevel1GlyphDsc[] = R"C(static bool __user_font_get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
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

// Every block is joined through the same lambda, so a failure of any join lands in the one
// `failure` field, which callers should check before using the texts.
Lvgl9TextBlocks buildLvgl9TextBlocks() {
    Lvgl9TextBlocks b;
    auto generatedText = [&b](std::initializer_list<std::string_view> parts) { return joinedText(parts, b.failure); };
    b.BranchOpen = generatedText({kBranchOpen});
    b.BranchElse = generatedText({kBranchElse});
    b.BranchClose = generatedText({kBranchClose});
    // The two helpers come before the lookups in a generated source because the callbacks call
    // them.
    b.GlyphHelpersBlock = generatedText({kFillDscBlock, kUnpackA8Block});
    b.FillDscBlock = generatedText({kFillDscBlock});
    b.ArrayLookupBlock = generatedText({kArrayBitmapHead, kArrayBitmapReturn, kArrayGlyphDsc});
    b.Level0LookupBlock = generatedText({kLevel0Bitmap, kLevel0GlyphDscHead, kLevel0GlyphId, kLevel0GlyphDscTail});
    b.Level1LookupBlock = generatedText({kLevel1BitmapOpen, kLevel1BitmapId, kLevel1BitmapFind, kLevel1BitmapRead, kLevel1GlyphDsc});

    // Only the return statement differs from ArrayLookupBlock; the search, the id check and the
    // descriptor callback are the same text.
    b.PackedArrayLookupBlock = generatedText({kArrayBitmapHead, kPackedArrayBitmapReturn, kArrayGlyphDsc});
    b.AlignedArrayLookupBlock = generatedText({kArrayBitmapHead, kAlignedArrayBitmapReturn, kArrayGlyphDsc});
    // Two pieces change here, the bitmap callback and the index it reads. Swapping just one would
    // leave the callbacks disagreeing about gid.index.
    b.PackedLevel0LookupBlock =
        generatedText({kPackedLevel0Bitmap, kLevel0GlyphDscHead, kPackedLevel0GlyphId, kLevel0GlyphDscTail});
    b.PackedLevel1LookupBlock =
        generatedText({kLevel1BitmapOpen, kPackedLevel1BitmapId, kLevel1BitmapFind, kPackedLevel1BitmapRead, kLevel1GlyphDsc});
    return b;
}

}  // namespace

// The blocks are built on the first call and shared by later ones, so the reference stays valid
// until the program's static objects are destroyed.
const Lvgl9TextBlocks& lvgl9TextBlocks() {
    static const Lvgl9TextBlocks blocks = buildLvgl9TextBlocks();
    return blocks;
}

}  // namespace glyphsmith
