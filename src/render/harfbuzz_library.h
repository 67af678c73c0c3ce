#pragma once
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace glyphsmith {

// HarfBuzz's functions that the kerning uses, loaded from its shared library
// on first use rather than linked: HarfBuzz brings GLib, whose start-up code
// aborts when an allocation is refused, so a run that kerns nothing never
// loads it and keeps its out-of-memory behaviour; a run that kerns reads the
// kerning in a child process (kerning_apart.h). The Windows build links a
// HarfBuzz built without GLib instead (render/windows/harfbuzz_library.cpp).
struct HarfBuzz {
    decltype(&::hb_blob_destroy) hb_blob_destroy = nullptr;
    decltype(&::hb_blob_get_data) hb_blob_get_data = nullptr;
    decltype(&::hb_buffer_add_codepoints) hb_buffer_add_codepoints = nullptr;
    decltype(&::hb_buffer_clear_contents) hb_buffer_clear_contents = nullptr;
    decltype(&::hb_buffer_create) hb_buffer_create = nullptr;
    decltype(&::hb_buffer_destroy) hb_buffer_destroy = nullptr;
    decltype(&::hb_buffer_get_glyph_positions) hb_buffer_get_glyph_positions = nullptr;
    decltype(&::hb_buffer_get_length) hb_buffer_get_length = nullptr;
    decltype(&::hb_buffer_set_direction) hb_buffer_set_direction = nullptr;
    decltype(&::hb_buffer_set_language) hb_buffer_set_language = nullptr;
    decltype(&::hb_buffer_set_script) hb_buffer_set_script = nullptr;
    decltype(&::hb_face_reference_table) hb_face_reference_table = nullptr;
    decltype(&::hb_font_destroy) hb_font_destroy = nullptr;
    decltype(&::hb_font_get_face) hb_font_get_face = nullptr;
    decltype(&::hb_font_get_glyph_h_advance) hb_font_get_glyph_h_advance = nullptr;
    decltype(&::hb_ft_font_create_referenced) hb_ft_font_create_referenced = nullptr;
    decltype(&::hb_language_from_string) hb_language_from_string = nullptr;
    decltype(&::hb_ot_layout_collect_lookups) hb_ot_layout_collect_lookups = nullptr;
    decltype(&::hb_ot_layout_lookup_collect_glyphs) hb_ot_layout_lookup_collect_glyphs = nullptr;
    decltype(&::hb_set_add) hb_set_add = nullptr;
    decltype(&::hb_set_create) hb_set_create = nullptr;
    decltype(&::hb_set_destroy) hb_set_destroy = nullptr;
    decltype(&::hb_set_has) hb_set_has = nullptr;
    decltype(&::hb_set_is_empty) hb_set_is_empty = nullptr;
    decltype(&::hb_set_next) hb_set_next = nullptr;
    decltype(&::hb_shape) hb_shape = nullptr;
};

// How the library came: loaded; absent (not installed: a run kerns nothing
// and says so); there but unloadable (it or a library it needs does not
// load, or it lacks a function: the run fails, naming why); or the system
// refused the memory to map it.
enum class HarfBuzzLoad { Loaded, Absent, Unloadable, OutOfMemory };

struct HarfBuzzStatus {
    HarfBuzzLoad load = HarfBuzzLoad::Loaded;
    const char* why = nullptr;  // the loader's reason unless loaded
};

// The loaded functions, or nullptr when the library or one of them cannot
// be had (`status` then says how and why). Loaded once; safe to call from any thread.
const HarfBuzz* harfBuzz(HarfBuzzStatus* status = nullptr);

}  // namespace glyphsmith
