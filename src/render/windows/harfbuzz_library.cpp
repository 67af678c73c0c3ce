/*
 * Hands out one table of pointers to the linked HarfBuzz functions, filled on the first request
 * and shared by all later ones, so callers reach the library through the table with nothing to
 * load at run time.
 */
#include "render/harfbuzz_library.h"

namespace glyphsmith {

namespace {

// The Windows build links HarfBuzz statically (scripts/build-windows.sh builds
// it without GLib), so its functions are always there.
HarfBuzz linked() {
    // A function newly called through the table needs its own line here, since no name is looked
    // up at run time.
    HarfBuzz f;
    f.hb_blob_destroy = &::hb_blob_destroy;
    f.hb_blob_get_data = &::hb_blob_get_data;
    f.hb_buffer_add_codepoints = &::hb_buffer_add_codepoints;
    f.hb_buffer_clear_contents = &::hb_buffer_clear_contents;
    f.hb_buffer_create = &::hb_buffer_create;
    f.hb_buffer_destroy = &::hb_buffer_destroy;
    f.hb_buffer_get_glyph_positions = &::hb_buffer_get_glyph_positions;
    f.hb_buffer_get_length = &::hb_buffer_get_length;
    f.hb_buffer_set_direction = &::hb_buffer_set_direction;
    f.hb_buffer_set_language = &::hb_buffer_set_language;
    f.hb_buffer_set_script = &::hb_buffer_set_script;
    f.hb_face_reference_table = &::hb_face_reference_table;
    f.hb_font_destroy = &::hb_font_destroy;
    f.hb_font_get_face = &::hb_font_get_face;
    f.hb_font_get_glyph_h_advance = &::hb_font_get_glyph_h_advance;
    f.hb_ft_font_create_referenced = &::hb_ft_font_create_referenced;
    f.hb_language_from_string = &::hb_language_from_string;
    f.hb_ot_layout_collect_lookups = &::hb_ot_layout_collect_lookups;
    f.hb_ot_layout_lookup_collect_glyphs = &::hb_ot_layout_lookup_collect_glyphs;
    f.hb_set_add = &::hb_set_add;
    f.hb_set_create = &::hb_set_create;
    f.hb_set_destroy = &::hb_set_destroy;
    f.hb_set_has = &::hb_set_has;
    f.hb_set_is_empty = &::hb_set_is_empty;
    f.hb_set_next = &::hb_set_next;
    f.hb_shape = &::hb_shape;
    return f;
}

}  // namespace

const HarfBuzz* harfBuzz(HarfBuzzStatus* status) {
    // The language makes concurrent first calls wait until this is filled; afterwards it is only
    // read, and callers must not free it.
    static const HarfBuzz functions = linked();
    // `status` may be null; otherwise it is reset to its value-initialised state, and the returned
    // pointer is never null.
    if (status) *status = {};
    return &functions;
}

}  // namespace glyphsmith
