/*
 * Holds the C text a kerned font is written with: its arrays and structs, and the functions that
 * search them on the device. There a letter becomes an id by binary search in kern_letters, two
 * ids lead to a stored value through the pair or the class lookup, and the value, turned into
 * pixels, is added to the advance. Both lookups define the same function name, so a font can carry
 * just one of them.
 */
#include "writers/kern_text_blocks.h"

namespace glyphsmith {

namespace {

// The kerned letters, sorted: the glyph ids of the kerning tables are their places plus one.
const char kLettersBlock[] = R"C(//kerning: the letters of its pairs; a letter's kerning id is its place here plus one
static const uint16_t kern_letters[{letter_count}] = {{letters}};

)C";

// The outer braces around the ids and values belong to the C initialisers, the inner ones mark the
// fields. Ids lie flat, so pair k is at places 2k and 2k + 1.
const char kPairTableBlock[] = R"C(static const {id_type} kern_pair_glyph_ids[] = {{ids}};

static const int8_t kern_pair_values[] = {{values}};

static const lv_font_fmt_txt_kern_pair_t kern_pairs = {
    .glyph_ids = kern_pair_glyph_ids,
    .values = kern_pair_values,
    .pair_cnt = {pair_count},
    .glyph_ids_size = {ids_size},
};

)C";

// The values lie row by row, one row per left class; the two maps are indexed by kerning id.
const char kClassTableBlock[] = R"C(static const int8_t kern_class_values[] = {{values}};

static const uint8_t kern_left_class_mapping[] = {{left_classes}};

static const uint8_t kern_right_class_mapping[] = {{right_classes}};

static const lv_font_fmt_txt_kern_classes_t kern_classes = {
    .class_pair_values = kern_class_values,
    .left_class_mapping = kern_left_class_mapping,
    .right_class_mapping = kern_right_class_mapping,
    .left_class_cnt = {left_class_count},
    .right_class_cnt = {right_class_count},
};

)C";

// A stored value v moves the next letter by v * kern_scale / 16 sixteenths of a pixel, as LVGL reads it.
const char kIdLookupBlock[] = R"C(#define __USER_FONT_KERN_SCALE {scale}

static uint32_t __user_font_kern_id(uint32_t letter) {
    uint32_t low = 0, high = sizeof(kern_letters) / sizeof(kern_letters[0]);
    while(low < high) {
        uint32_t mid = low + (high - low) / 2;
        if(kern_letters[mid] < letter) low = mid + 1;
        else high = mid;
    }
    return low < sizeof(kern_letters) / sizeof(kern_letters[0]) && kern_letters[low] == letter ? low + 1 : 0;
}

static int32_t __user_font_kern_pixels(int8_t value) {
    return (int32_t)value * __USER_FONT_KERN_SCALE / 256;
}

)C";

// Searches for the first pair not below (left, right), with the left id compared first. Among
// (1,2), (1,4), (3,2), a search for (1,4) tries place 1, then 0, and ends at 1. A search past the
// last pair ends at pair_cnt, so that bound is tested before the ids are read.
const char kPairLookupBlock[] = R"C(//the pixels the kerning moves unicode_letter_next by after unicode_letter
static int32_t __user_font_kern(uint32_t unicode_letter, uint32_t unicode_letter_next) {
    const {id_type} * ids = ({id_type} *) kern_pairs.glyph_ids;
    uint32_t left = __user_font_kern_id(unicode_letter), right, low = 0, high = kern_pairs.pair_cnt;
    if(left == 0) return 0;
    right = __user_font_kern_id(unicode_letter_next);
    if(right == 0) return 0;
    while(low < high) {
        uint32_t mid = low + (high - low) / 2;
        if(ids[2 * mid] < left || (ids[2 * mid] == left && ids[2 * mid + 1] < right)) low = mid + 1;
        else high = mid;
    }
    if(low < kern_pairs.pair_cnt && ids[2 * low] == left && ids[2 * low + 1] == right)
        return __user_font_kern_pixels(kern_pairs.values[low]);
    return 0;
}

)C";

// Class 0 has to return before the index is computed, because classes are stored from 1 on. Left
// class 2 and right class 3 of 5 read value 1 * 5 + 2 = 7.
const char kClassLookupBlock[] = R"C(//the pixels the kerning moves unicode_letter_next by after unicode_letter
static int32_t __user_font_kern(uint32_t unicode_letter, uint32_t unicode_letter_next) {
    uint32_t left = __user_font_kern_id(unicode_letter), right;
    uint8_t left_class, right_class;
    if(left == 0) return 0;
    right = __user_font_kern_id(unicode_letter_next);
    if(right == 0) return 0;
    left_class = kern_classes.left_class_mapping[left];
    right_class = kern_classes.right_class_mapping[right];
    if(left_class == 0 || right_class == 0) return 0;
    return __user_font_kern_pixels(kern_classes.class_pair_values[(left_class - 1) * kern_classes.right_class_cnt + (right_class - 1)]);
}

)C";

// LVGL asks for a letter's advance with the letter after it (0 for none).
const char kKernedGlyphDscBlock[] = R"C(static bool __user_font_get_glyph_dsc_kerned(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next) {
    int32_t adv_w;
    if(!__user_font_get_glyph_dsc(font, dsc_out, unicode_letter, unicode_letter_next)) return false;
    adv_w = (int32_t)dsc_out->adv_w + __user_font_kern(unicode_letter, unicode_letter_next);
    dsc_out->adv_w = adv_w > 0 ? (uint16_t)adv_w : 0;
    return true;
}

)C";

}  // namespace

// The texts are matched to the fields by position and are all strings, so two swapped entries
// would still compile. Keep this order equal to that of KernTextBlocks.
const KernTextBlocks& kernTextBlocks() {
    static const KernTextBlocks blocks{kLettersBlock,    kPairTableBlock,   kClassTableBlock,    kIdLookupBlock,
                                       kPairLookupBlock, kClassLookupBlock, kKernedGlyphDscBlock};
    return blocks;
}

}  // namespace glyphsmith
