#include "writers/lvgl_binary_font.h"

#include <algorithm>
#include <cstdio>

#include "writers/format_limits.h"
#include "writers/little_endian_bytes.h"
#include "writers/lvgl_binary_kern.h"
#include "writers/lvgl_rle.h"
#include "writers/output_bytes.h"

namespace glyphsmith {

namespace {

constexpr const char* kFormat = "LVGL binary font";
constexpr int32_t kLargestAdvance = 255;          // LVGL keeps 1/16 px in a 12-bit field
constexpr uint32_t kLargestSparseSpan = 0xFFFF;   // range_length and the list's offsets are 16 bits
constexpr uint8_t kSparseTiny = 3;                // LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
constexpr uint8_t kCompressedWithPrefilter = 1;   // LV_FONT_FMT_TXT_COMPRESSED
constexpr uint32_t kLabelBytes = 8;               // a table's length and its four-letter name
constexpr uint32_t kHeadFieldBytes = 40;          // font_header_bin_t
constexpr uint32_t kCmapRecordBytes = 16;         // cmap_table_bin_t

struct GlyphRecord {
    int32_t advance, ofsX, ofsY, boxWidth, rows;
    uint32_t start, length;  // in the bitmaps
};

using Bytes = LittleEndianBytes;

int32_t unsignedBits(int64_t largest) {
    int32_t bits = 1;
    while ((int64_t{1} << bits) <= largest) ++bits;
    return bits;
}

int32_t signedBits(int64_t lowest, int64_t highest) {
    int32_t bits = 1;
    while (lowest < -(int64_t{1} << (bits - 1)) || highest >= (int64_t{1} << (bits - 1))) ++bits;
    return bits;
}

std::string recordMisfit(const GlyphImage& image, int32_t advance, int64_t bitmapIndex) {
    if (std::string misfit = colourGlyphMisfit(kFormat, image); !misfit.empty()) return misfit;
    if (std::string misfit = boxMisfit(kFormat, image); !misfit.empty()) return misfit;
    if (std::string misfit = fieldMisfit(kFormat, image, "advance", advance, 0, kLargestAdvance); !misfit.empty())
        return misfit;
    return bitmapIndexMisfit("the LVGL binary font", "LVGL's 20-bit limit", image, bitmapIndex);
}

void putHead(Bytes& out, const FontFacts& facts, const LineBox& box, const GlyphHeaderBits& bits, int32_t locaFormat,
             size_t glyphCount, bool compressed, int32_t kerningScale) {
    out.label(kLabelBytes + kHeadFieldBytes, "head");
    const int32_t ascent = box.lineHeight() - box.baseLine(), descent = -box.baseLine();
    out.put(1, 4);  // version
    out.put(kerningScale != 0 ? 4 : 3, 2);  // the tables after head: cmap, loca, glyf and, kerned, kern
    out.put(static_cast<uint32_t>(facts.size), 2);
    out.put(static_cast<uint32_t>(ascent), 2);
    out.put(static_cast<uint32_t>(descent), 2);
    out.put(static_cast<uint32_t>(ascent), 2);   // typo_ascent
    out.put(static_cast<uint32_t>(descent), 2);  // typo_descent
    out.put(0, 2);                               // typo_line_gap
    out.put(static_cast<uint32_t>(box.lowest), 2);
    out.put(static_cast<uint32_t>(box.highest), 2);
    out.put(0, 2);  // default advance: every glyph stores its own
    out.put(static_cast<uint32_t>(kerningScale), 2);  // kerning_scale: 0 without a kern table
    out.put(static_cast<uint32_t>(locaFormat), 1);
    out.put(glyphCount > 256 ? 1 : 0, 1);  // glyph_id_format: the width of a kern table's glyph ids
    out.put(0, 1);                         // advance_width_format: whole pixels
    out.put(static_cast<uint32_t>(facts.bpp), 1);
    out.put(static_cast<uint32_t>(bits.offset), 1);
    out.put(static_cast<uint32_t>(bits.box), 1);
    out.put(static_cast<uint32_t>(bits.advance), 1);
    out.put(compressed ? kCompressedWithPrefilter : 0, 1);
    out.put(0, 1);  // subpixels_mode
    out.put(0, 1);  // padding
    // the underline in pixels, as the loader copies it into lv_font_t's int8_t fields
    out.put(static_cast<uint32_t>(static_cast<uint16_t>(std::clamp(facts.marks.underlinePosition, -128, 127))), 2);
    out.put(static_cast<uint32_t>(std::clamp(facts.marks.underlineThickness, 0, 127)), 2);
}

// The letters cut into sparse sub-tables: [first, end) indices of each. A
// sub-table's range_length and its list's offsets are 16 bits, so one spans at
// most 65,535 codes. LVGL 8.3 also takes the code just past a sub-table's
// range as its own (it compares with > where LVGL 9 uses >=) and, a sparse
// list not holding it, answers "no glyph" without looking further: so a cut
// falls only where the next letter leaves a code free after the last, which
// then is no letter at all. Letters within one span (every run without a
// letter above U+FFFF) make one sub-table. Empty when no such cut exists.
std::vector<std::pair<size_t, size_t>> cmapParts(const std::vector<uint32_t>& letters) {
    std::vector<std::pair<size_t, size_t>> parts;
    for (size_t first = 0; first < letters.size();) {
        size_t end = first + 1;
        while (end < letters.size() && letters[end] - letters[first] < kLargestSparseSpan) ++end;
        while (end < letters.size() && end > first + 1 && letters[end] == letters[end - 1] + 1) --end;
        if (end < letters.size() && letters[end] == letters[end - 1] + 1) return {};
        parts.emplace_back(first, end);
        first = end;
    }
    return parts;
}

// The sub-tables, their glyph ids those of the letters in order from 1. (LVGL
// 8.3's and 9.2's loaders count a format-0 full sub-table's entries in 8 bits;
// a sparse one's count and list they read whole.)
void putCmap(Bytes& out, const std::vector<uint32_t>& letters) {
    const std::vector<std::pair<size_t, size_t>> parts = cmapParts(letters);
    const uint32_t firstData = kLabelBytes + 4 + kCmapRecordBytes * static_cast<uint32_t>(parts.size());
    out.label(firstData + 2u * static_cast<uint32_t>(letters.size()), "cmap");
    out.put(static_cast<uint32_t>(parts.size()), 4);  // sub-tables
    for (const auto& [begin, end] : parts) {
        const uint32_t first = letters[begin];
        out.put(firstData + 2u * static_cast<uint32_t>(begin), 4);  // data_offset
        out.put(first, 4);
        out.put(letters[end - 1] - first + 1u, 2);             // range_length
        out.put(static_cast<uint32_t>(begin) + 1u, 2);         // glyph_id_start: id 0 is LVGL's "no glyph"
        out.put(static_cast<uint32_t>(end - begin), 2);
        out.put(kSparseTiny, 1);
        out.put(0, 1);
    }
    for (const auto& [begin, end] : parts)
        for (size_t i = begin; i < end; ++i) out.put(letters[i] - letters[begin], 2);
}

void putGlyphHeader(Bytes& out, const GlyphHeaderBits& bits, const GlyphRecord& glyph) {
    uint64_t word = 0;
    auto field = [&word](int64_t value, int32_t width) {
        word = word << width | (static_cast<uint64_t>(value) & ((uint64_t{1} << width) - 1));
    };
    field(glyph.advance, bits.advance);
    field(glyph.ofsX, bits.offset);
    field(glyph.ofsY, bits.offset);
    field(glyph.boxWidth, bits.box);
    field(glyph.rows, bits.box);
    for (int32_t shift = bits.total() - 8; shift >= 0; shift -= 8) out.data.push_back(static_cast<uint8_t>(word >> shift));
}

GlyphHeaderBits headerBitsOf(const std::vector<GlyphRecord>& records) {
    int32_t advance = 0, box = 0, lowest = 0, highest = 0;
    for (const GlyphRecord& r : records) {
        advance = std::max(advance, r.advance);
        box = std::max({box, r.boxWidth, r.rows});
        lowest = std::min({lowest, r.ofsX, r.ofsY});
        highest = std::max({highest, r.ofsX, r.ofsY});
    }
    return glyphHeaderBits(advance, box, lowest, highest);
}


Failure refusal(const FontFacts&, const std::vector<uint32_t>& letters) {
    if (cmapParts(letters).empty())
        return "the letters run on unbroken for 65,535 codes, beyond one LVGL character map, and no other map can take "
               "the rest";
    return std::string();
}

bool compressedStore(const FontFacts& facts) { return facts.compress && lvglDecodesCompressed(facts.bpp); }

BitmapLayout layout(const FontFacts& facts) {
    BitmapLayout layout;
    if (compressedStore(facts)) layout.storage = BitmapStorage::LvglRle;
    layout.trimmed = true;  // every glyph without its empty edges
    return layout;
}

GlyphFit fits(const FontFacts&) { return recordMisfit; }

Failure serialise(const FontModel& model, const FontFiles& files) {
    const FontFacts& facts = model.facts;
    std::vector<GlyphRecord> records{{0, 0, 0, 0, 0, 0, 0}};  // glyph id 0, which LVGL keeps empty
    records.reserve(model.glyphs.size() + 1);
    for (const ModelGlyph& g : model.glyphs)
        records.push_back({g.advance, g.image.ofsX, g.image.ofsY, g.image.boxWidth, g.image.rows,
                           static_cast<uint32_t>(g.start), static_cast<uint32_t>(g.length)});
    const GlyphHeaderBits bits = headerBitsOf(records);
    const uint64_t headerBytes = static_cast<uint64_t>(bits.total() / 8);
    const uint64_t glyfBytes = kLabelBytes + headerBytes * records.size() + model.bitmaps.size();
    const int32_t locaFormat = locaFormatFor(glyfBytes);
    if (locaFormat < 0) return "the glyph table outgrows the 32-bit offsets of the LVGL binary font";

    Bytes out;
    const BinaryKern kern = binaryKernTable(facts.kerning, model.letters);
    putHead(out, facts, model.lineBox(), bits, locaFormat, records.size(), model.layout.storage == BitmapStorage::LvglRle,
            kern.scale);
    putCmap(out, model.letters);
    const int offsetBytes = locaFormat == 0 ? 2 : 4;
    out.label(kLabelBytes + 4 + static_cast<uint32_t>(offsetBytes * records.size()), "loca");
    out.put(static_cast<uint32_t>(records.size()), 4);
    uint64_t offset = kLabelBytes;
    for (const GlyphRecord& r : records) {
        out.put(static_cast<uint32_t>(offset), offsetBytes);
        offset += headerBytes + r.length;
    }
    out.data.reserve(out.data.size() + glyfBytes + kern.bytes.size());
    out.label(static_cast<uint32_t>(glyfBytes), "glyf");
    for (const GlyphRecord& r : records) {
        putGlyphHeader(out, bits, r);
        out.data.insert(out.data.end(), model.bitmaps.begin() + r.start, model.bitmaps.begin() + r.start + r.length);
    }
    out.data.insert(out.data.end(), kern.bytes.begin(), kern.bytes.end());
    writeBytes(files.main, out.data.data(), out.data.size());
    return Failure();
}

}  // namespace

GlyphHeaderBits glyphHeaderBits(int32_t largestAdvance, int32_t largestBox, int32_t lowestOffset,
                                int32_t highestOffset) {
    GlyphHeaderBits bits;
    bits.advance = unsignedBits(largestAdvance);
    bits.offset = signedBits(lowestOffset, highestOffset);
    bits.box = unsignedBits(largestBox);
    bits.advance += (8 - bits.total() % 8) % 8;
    return bits;
}

int32_t locaFormatFor(uint64_t glyfBytes) {
    if (glyfBytes <= 0xFFFFu) return 0;
    return glyfBytes <= 0xFFFFFFFFu ? 1 : -1;
}

const FontForm& lvglBinaryForm() {
    static const FontForm form{refusal, layout, fits, serialise, nullptr, false};
    return form;
}

}  // namespace glyphsmith
