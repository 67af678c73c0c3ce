#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "writers/font_facts.h"
#include "writers/font_model.h"
#include "writers/stored_bitmap.h"

namespace glyphsmith {

// What a form wrote while the walk went on: the glyphs and the bytes, and
// the bytes' CRC-32 when the form records one.
struct WrittenSoFar {
    size_t glyphs = 0;
    uint64_t bytes = 0;
    uint32_t crc = 0;
    uint64_t toldAt = 0;  // the bytes when `written` was last told
    bool whole = false;   // the file is written whole at the end after all
    std::vector<uint8_t> gathered;  // a form's room for what it writes at once, kept from call to call
};

// The files a form writes: the C source or the LVGL binary font, -b's .bin,
// and with --header the C forms' NAME.h (nullptr: none).
struct FontFiles {
    FontFiles(std::FILE* main = nullptr, std::FILE* bin = nullptr, std::FILE* header = nullptr)
        : main(main), bin(bin), header(header) {}

    std::FILE* main = nullptr;
    std::FILE* bin = nullptr;
    std::FILE* header = nullptr;
    // Told of the file after each further stretch a form wrote to it during
    // the walk, so the disk can start on it; may be empty.
    std::function<void(std::FILE* file)> written;
    WrittenSoFar soFar;
};

// The bytes after which files.written is told again of a file written during the walk.
constexpr uint64_t kWrittenToldEvery = uint64_t{1} << 18;

// Tells files.written of `file` when another kWrittenToldEvery bytes went to it.
void tellWritten(FontFiles& files, std::FILE* file);

struct FontForm {
    Failure (*refusal)(const FontFacts& facts, const std::vector<uint32_t>& letters);
    BitmapLayout (*layout)(const FontFacts& facts);
    GlyphFit (*fits)(const FontFacts& facts);
    Failure (*serialise)(const FontModel& model, const FontFiles& files);
    // Writes what its file holds of the model's glyphs after files.soFar
    // while the walk goes on (-b its .bin, -c its bitmap array), and notes
    // them there; serialise writes the rest. Null: all is written at the end.
    void (*appendDuringWalk)(FontModel& model, FontFiles& files);
    // Its glyphs' texts may be made beside them, on the workers (glyph_text.h).
    bool textsAhead;
};

}  // namespace glyphsmith
