#pragma once
#include <cstdint>
#include <vector>

namespace glyphsmith {

// One glyph's bitmap as a compressed font stores it. `raw`: compression did
// not shrink it, so `bytes` are the stored bitmap unchanged; the reader tells
// the two apart by length alone (a stored length equal to the raw length means raw).
struct CompressedGlyph {
    std::vector<uint8_t> bytes;
    bool raw = true;
};

// Compresses the `length` stored bytes of a boxWidth x rows glyph at `bpp`
// (1, 2, 4 or 8: one bit stream at 1 bpp, whole-byte rows otherwise). Pure:
// safe to call for several glyphs at once from different threads.
//
// The pixels, rows top down, become a bit stream (most significant bit first)
// of three tokens: a run of pixels equal to the one above (0 above the first
// row), a run equal to the one on the left (0 left of a row) and unlike the
// one above, and a literal pixel of bpp bits (none at 1 bpp, where it can only
// be the opposite of the one above). Token codes: after a literal 0 = literal,
// 10 = above-run, 11 = left-run; after an above-run 0 = literal, 1 = left-run;
// after a left-run 0 = literal, 1 = above-run (a run is never followed by one
// of its own kind). A run's length minus one follows in exp-Golomb code,
// order 1 for above-runs, order 0 for left-runs.
CompressedGlyph compressGlyph(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp);

// The same into `out`, whose storage is reused from glyph to glyph; true when
// the glyph is stored raw.
bool compressGlyphInto(const uint8_t* stored, int32_t length, int32_t boxWidth, int32_t rows, int32_t bpp,
                       std::vector<uint8_t>& out);

}  // namespace glyphsmith
