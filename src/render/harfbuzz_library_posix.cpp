#include "render/harfbuzz_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace glyphsmith {

namespace {

// Debian's libharfbuzz0b (the -dev package's libharfbuzz.so points to it).
// GLYPHSMITH_HARFBUZZ_LIBRARY names another file in its place, for a test
// that sees a run whose HarfBuzz cannot be loaded.
constexpr const char* kLibraryName = "libharfbuzz.so.0";

// A variable that is unset or empty gives the default name.
std::string libraryName() {
    const char* named = std::getenv("GLYPHSMITH_HARFBUZZ_LIBRARY");
    return named && *named ? named : kLibraryName;
}

// The cast takes its type from the field passed in, while dlsym knows only the name, so a name
// paired with the wrong field would still compile and bind.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

struct Loaded {
    HarfBuzz functions;
    HarfBuzzLoad load = HarfBuzzLoad::Loaded;
    std::string failure;  // empty once loaded
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Tells the loader's reason apart: the library itself not found is an
// absent HarfBuzz; a segment that could not be mapped, or memory refused, is
// the system's memory running out; anything else (a library it needs is
// missing, a damaged file) is a HarfBuzz that is there but cannot be loaded.
HarfBuzzLoad whyNotLoaded(const std::string& name, const std::string& error) {
    if (error == name + ": cannot open shared object file: No such file or directory") return HarfBuzzLoad::Absent;
    if (error.find("Cannot allocate memory") != std::string::npos ||
        endsWith(error, "failed to map segment from shared object"))
        return HarfBuzzLoad::OutOfMemory;
    return HarfBuzzLoad::Unloadable;
}

Loaded load() {
    Loaded loaded;
    std::string name = libraryName();
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the run
    if (!library) {
        const char* error = dlerror();
        loaded.load = whyNotLoaded(name, error ? error : "");
        loaded.failure = "HarfBuzz (" + name + ") cannot be loaded" + (error ? std::string(": ") + error : "");
        return loaded;
    }
    HarfBuzz& f = loaded.functions;
    bool all = true;
    all = bind(library, "hb_blob_destroy", f.hb_blob_destroy) && all;
    all = bind(library, "hb_blob_get_data", f.hb_blob_get_data) && all;
    all = bind(library, "hb_buffer_add_codepoints", f.hb_buffer_add_codepoints) && all;
    all = bind(library, "hb_buffer_clear_contents", f.hb_buffer_clear_contents) && all;
    all = bind(library, "hb_buffer_create", f.hb_buffer_create) && all;
    all = bind(library, "hb_buffer_destroy", f.hb_buffer_destroy) && all;
    all = bind(library, "hb_buffer_get_glyph_positions", f.hb_buffer_get_glyph_positions) && all;
    all = bind(library, "hb_buffer_get_length", f.hb_buffer_get_length) && all;
    all = bind(library, "hb_buffer_set_direction", f.hb_buffer_set_direction) && all;
    all = bind(library, "hb_buffer_set_language", f.hb_buffer_set_language) && all;
    all = bind(library, "hb_buffer_set_script", f.hb_buffer_set_script) && all;
    all = bind(library, "hb_face_reference_table", f.hb_face_reference_table) && all;
    all = bind(library, "hb_font_destroy", f.hb_font_destroy) && all;
    all = bind(library, "hb_font_get_face", f.hb_font_get_face) && all;
    all = bind(library, "hb_font_get_glyph_h_advance", f.hb_font_get_glyph_h_advance) && all;
    all = bind(library, "hb_ft_font_create_referenced", f.hb_ft_font_create_referenced) && all;
    all = bind(library, "hb_language_from_string", f.hb_language_from_string) && all;
    all = bind(library, "hb_ot_layout_collect_lookups", f.hb_ot_layout_collect_lookups) && all;
    all = bind(library, "hb_ot_layout_lookup_collect_glyphs", f.hb_ot_layout_lookup_collect_glyphs) && all;
    all = bind(library, "hb_set_add", f.hb_set_add) && all;
    all = bind(library, "hb_set_create", f.hb_set_create) && all;
    all = bind(library, "hb_set_destroy", f.hb_set_destroy) && all;
    all = bind(library, "hb_set_has", f.hb_set_has) && all;
    all = bind(library, "hb_set_is_empty", f.hb_set_is_empty) && all;
    all = bind(library, "hb_set_next", f.hb_set_next) && all;
    all = bind(library, "hb_shape", f.hb_shape) && all;
    if (!all) {
        loaded.load = HarfBuzzLoad::Unloadable;
        loaded.failure = "HarfBuzz (" + name + ") lacks a function the kerning needs";
    }
    return loaded;
}

}  // namespace

const HarfBuzz* harfBuzz(HarfBuzzStatus* status) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    bool failed = loaded.load != HarfBuzzLoad::Loaded;
    if (status) *status = {loaded.load, failed ? loaded.failure.c_str() : nullptr};
    return failed ? nullptr : &loaded.functions;
}

}  // namespace glyphsmith
