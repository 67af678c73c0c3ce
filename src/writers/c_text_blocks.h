#pragma once
#include <string>

#include "base/failure.h"

namespace glyphsmith {

// The fixed texts of the generated C sources common to both LVGL majors and
// the LVGL 8 lookups, as the exact bytes written (joinedText(): Chinese
// comments in GBK). A text with holes is filled by name (text_template.h);
// the fields each one takes are named beside it. Built once, on first use.
struct CTextBlocks {
    std::string IncludeBlock;
    std::string BitmapArrayOpen;
    std::string GlyphDscOpen;
    std::string Level1GlyphDscOpen;
    std::string GlyphDscRow;           // bitmap_index adv_w box_h box_w ofs_x ofs_y label
    std::string UnicodeListOpen;
    std::string UnicodeListRow;        // code (hex4) label
    std::string CloseBlock;
    std::string CmapsBlock;            // first_letter last_letter (hex4) letter_count
    std::string CacheBlock;
    std::string FontDscBlock;          // glyph_dsc bpp stride_field kern_scale kern_dsc kern_classes
    std::string WideGlyphDscType;      // the C array's own descriptor past LVGL's 20-bit bitmap index
    std::string ArrayLookupBlock;
    std::string ArrayFontObjectBlock;  // font_name size object_name get_glyph_dsc line_height base_line static_bitmap_field
                                       // marks_fields fallback_field
    std::string Level0TypesBlock;
    std::string Level1TypesBlock;
    std::string BinHeaderBlock;        // first_letter last_letter (hex4) bpp
    std::string FallbackFontLine;      // font_name: before the object, one for each fallback font that gave letters
    std::string BinFontObjectBlock;    // font_name size level object_name get_glyph_dsc line_height base_line
                                       // marks_fields fallback_field
    std::string FontMarksFields;       // underline_position underline_thickness cap_height x_height: the object's lines
    std::string LvFallbackDeclaration; // object: before the font object, with --lv-fallback
    std::string LvFallbackField;       // object: the object's line
    // --header: NAME.h (object_name guard bin_lines), with -b the .bin's figures
    // (object_name bin_bytes bin_crc (hex8)) and with --read-function the check (object_name).
    std::string HeaderFileBlock;
    std::string HeaderBinLines;
    std::string HeaderBinMatchesLines;
    std::string Level0DataBlock;       // buffer_bytes: the read buffer and __user_font_getdata, shared by LVGL 8 and 9
    std::string Level0CacheSizeBlock;  // entries ram_bytes
    std::string Level0LimitsBlock;     // bin_bytes first_record buffer_bytes: what a record must keep to be read
    std::string Level0CacheBlock;      // the descriptor cache and the one reader of slots and records
    std::string Level0LookupBlock;
    std::string Level1DataBlock;       // buffer_bytes: the same, the last-letter memo and binsearch
    std::string Level1LookupBlock;

    // --read-function: the data blocks with the buffer declared, the read through the
    // firmware's function and the check of the .bin.
    // buffer_bytes read_function bin_bytes bin_crc (hex8) object_name
    std::string ReadFunctionLevel0DataBlock;
    std::string ReadFunctionLevel1DataBlock;  // and binsearch

    // --compress: the same texts with the lines that differ in their compressed form.
    std::string PackedLevel0TypesBlock;   // glyph_dsc_t with the stored length
    std::string PackedLevel0CacheBlock;   // the record read takes the stored length too
    std::string PackedArrayLookupBlock;   // the bitmap lookups unpack into LVGL 8's buffer
    std::string PackedLevel0LookupBlock;
    std::string PackedLevel1LookupBlock;

    std::string AlignedArrayLookupBlock;  // --stride: the padded rows copied unpadded into LVGL 8's buffer
    Failure failure;      // why the texts could not be converted to GBK; empty when they were
};

const CTextBlocks& cTextBlocks();

// Why the fixed texts of the generated files (these, the LVGL 9 and the
// compressed ones) could not be made; empty when they were.
Failure generatedTextsFailure();

}  // namespace glyphsmith
