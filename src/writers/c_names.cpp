/*
 * Turns outside text into names and comment text that generated C can hold. An identifier is built
 * byte by byte and compared with a fixed list of taken names at the end; comment text keeps its
 * length. The list has to grow with the file-scope names in the text blocks, or a font of the same
 * name would clash with them.
 */
#include "writers/c_names.h"

#include <algorithm>
#include <iterator>

namespace glyphsmith {

namespace {

// The keywords of C89 to C23, and the file-scope names and types of the
// generated C files, which the font object's name must not repeat.
const char* const kTakenNames[] = {
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32",
    "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Pragma", "_Static_assert", "_Thread_local",
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
    "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if",
    "inline", "int", "long", "nullptr", "register", "restrict", "return", "short", "signed", "sizeof",
    "static", "static_assert", "struct", "switch", "thread_local", "true", "typedef", "typeof",
    "typeof_unqual", "union", "unsigned", "void", "volatile", "while",
    "__g_font_buf", "__g_xbf_hd", "__user_font_get_bitmap", "__user_font_get_glyph_dsc",
    "__user_font_getdata", "binsearch", "cache", "cmaps", "font_dsc", "glyph_bitmap", "glyph_dsc",
    "glyph_dsc_t", "last_glyph_id", "last_letter", "unicode_list", "x_header_t", "x_table_t",
    "int8_t", "uint8_t", "uint16_t", "uint32_t", "NULL", "lv_font_t", "lv_font_glyph_dsc_t",
    "lv_font_fmt_txt_dsc_t", "lv_font_fmt_txt_cmap_t", "lv_font_fmt_txt_glyph_dsc_t",
    "lv_font_fmt_txt_glyph_cache_t", "LV_ATTRIBUTE_LARGE_CONST", "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY",
    "LV_LVGL_H_INCLUDE_SIMPLE",
};

// Compares the whole name and its case, so "int" is taken and "Int" is not.
bool isTakenName(const std::string& name) {
    return std::any_of(std::begin(kTakenNames), std::end(kTakenNames),
                       [&name](const char* taken) { return name == taken; });
}

bool isIdentifierByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

// The taken names are checked last, on the finished identifier: "int" becomes "int_", and "9pt
// bold" becomes "_9pt_bold". A UTF-8 character of three bytes gives three underscores.
std::string cIdentifierFor(const std::string& name) {
    if (name.empty()) return "_";
    std::string identifier;
    // One spare byte is enough, as no taken name starts with an underscore and a digit.
    identifier.reserve(name.size() + 1);
    if (name[0] >= '0' && name[0] <= '9') identifier += '_';
    for (char c : name) identifier += isIdentifierByte(static_cast<unsigned char>(c)) ? c : '_';
    if (isTakenName(identifier)) identifier += '_';
    return identifier;
}

// Bytes from 0x80 up are kept, so UTF-8 names stay readable.
std::string commentSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        if (isControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return safe;
}

}  // namespace glyphsmith
