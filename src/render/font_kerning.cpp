#include "render/font_kerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/harfbuzz_library.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace glyphsmith {

namespace {

constexpr hb_tag_t kKernTag = HB_TAG('k', 'e', 'r', 'n');

const HarfBuzz& hb() { return *harfBuzz(); }  // only called once harfBuzz() has loaded

struct FontDeleter {
    void operator()(hb_font_t* font) const { hb().hb_font_destroy(font); }
};
struct SetDeleter {
    void operator()(hb_set_t* set) const { hb().hb_set_destroy(set); }
};
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb().hb_buffer_destroy(buffer); }
};
struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb().hb_blob_destroy(blob); }
};
using HbFont = std::unique_ptr<hb_font_t, FontDeleter>;
using HbSet = std::unique_ptr<hb_set_t, SetDeleter>;
using HbBuffer = std::unique_ptr<hb_buffer_t, BufferDeleter>;
using HbBlob = std::unique_ptr<hb_blob_t, BlobDeleter>;

// The glyphs the GPOS `kern` lookups of the default script and `latn` name,
// first and second glyphs alike; false when GPOS has no such lookup.
bool collectGposKernGlyphs(hb_face_t* face, hb_set_t* glyphs) {
    const hb_tag_t scripts[] = {HB_OT_TAG_DEFAULT_SCRIPT, HB_TAG('l', 'a', 't', 'n'), HB_TAG_NONE};
    const hb_tag_t features[] = {kKernTag, HB_TAG_NONE};
    HbSet lookups(hb().hb_set_create());
    hb().hb_ot_layout_collect_lookups(face, HB_OT_TAG_GPOS, scripts, nullptr, features, lookups.get());
    if (hb().hb_set_is_empty(lookups.get())) return false;
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb().hb_set_next(lookups.get(), &lookup);)
        hb().hb_ot_layout_lookup_collect_glyphs(face, HB_OT_TAG_GPOS, lookup, nullptr, glyphs, nullptr, nullptr);
    return true;
}

uint16_t bigEndian16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

// The glyphs the horizontal format-0 subtables of a legacy (version 0)
// `kern` table pair up; the table's values are left to HarfBuzz.
void collectLegacyKernGlyphs(hb_face_t* face, hb_set_t* glyphs) {
    HbBlob blob(hb().hb_face_reference_table(face, kKernTag));
    unsigned int length = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(hb().hb_blob_get_data(blob.get(), &length));
    if (!data || length < 4 || bigEndian16(data) != 0) return;
    size_t tables = bigEndian16(data + 2), at = 4;
    for (size_t t = 0; t < tables && at + 6 <= length; ++t) {
        size_t subtableLength = bigEndian16(data + at + 2);
        uint16_t coverage = bigEndian16(data + at + 4);
        bool horizontalFormat0 = (coverage & 0xFF01) == 0x0001;  // format 0, horizontal, not minimum or cross-stream
        if (horizontalFormat0 && (coverage & 0x0006) == 0 && at + 14 <= length) {
            size_t pairs = bigEndian16(data + at + 6);
            for (size_t p = 0; p < pairs && at + 14 + 6 * p + 6 <= length; ++p) {
                const uint8_t* pair = data + at + 14 + 6 * p;
                hb().hb_set_add(glyphs, bigEndian16(pair));
                hb().hb_set_add(glyphs, bigEndian16(pair + 2));
            }
        }
        if (subtableLength < 6) break;
        at += subtableLength;
    }
}

struct Candidate {
    uint32_t code;
    hb_codepoint_t glyph;
    hb_position_t advance;  // unkerned, in 26.6 pixels
};

int32_t roundedPixels(hb_position_t value) { return static_cast<int32_t>(std::lround(value / 64.0)); }

// Shapes `codes` with only the kerning of the pair adjustments and the font's
// required shaping, no ligature that would merge two letters; false when the
// glyphs do not stay one per letter.
bool shapeLine(hb_font_t* font, hb_buffer_t* buffer, const std::vector<uint32_t>& codes) {
    static const hb_feature_t features[] = {
        {kKernTag, 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('r', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb().hb_buffer_clear_contents(buffer);
    hb().hb_buffer_add_codepoints(buffer, codes.data(), static_cast<int>(codes.size()), 0, static_cast<int>(codes.size()));
    hb().hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb().hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb().hb_buffer_set_language(buffer, hb().hb_language_from_string("en", -1));
    hb().hb_shape(font, buffer, features, sizeof features / sizeof features[0]);
    return hb().hb_buffer_get_length(buffer) == codes.size();
}

// How far the pair at `at` and `at + 1` moves the right letter: the left
// one's kerned advance, less the offset the pair before gave it, plus the
// offset this pair gives the right one. A GPOS pair adjusts the left advance;
// HarfBuzz splits a legacy `kern` value between both letters' advances and
// shifts the right one by its half, so only the sum tells the pair.
hb_position_t pairShift(const hb_glyph_position_t* positions, size_t at) {
    return positions[at].x_advance - positions[at].x_offset + positions[at + 1].x_offset;
}

void notePair(std::vector<KernPair>& pairs, const Candidate& left, const Candidate& right, hb_position_t kerned) {
    int32_t pixels = roundedPixels(kerned - left.advance);
    if (pixels != 0) pairs.push_back({left.code, right.code, pixels});
}

// The kerning of every ordered pair of candidates. One line per left letter
// L holds "L R L R' ...", which gives both L R and R L: pair adjustments act
// on neighbours only, so each first glyph's advance tells its pair's kerning.
std::vector<KernPair> kernCandidates(hb_font_t* font, const std::vector<Candidate>& candidates) {
    std::vector<KernPair> pairs;
    HbBuffer buffer(hb().hb_buffer_create());
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < candidates.size(); ++i) {
        codes.clear();
        for (size_t j = i; j < candidates.size(); ++j) {
            codes.push_back(candidates[i].code);
            codes.push_back(candidates[j].code);
        }
        codes.push_back(candidates[i].code);  // so the last R has its L after it
        if (shapeLine(font, buffer.get(), codes)) {
            const hb_glyph_position_t* positions = hb().hb_buffer_get_glyph_positions(buffer.get(), nullptr);
            for (size_t j = i, at = 0; j < candidates.size(); ++j, at += 2) {
                notePair(pairs, candidates[i], candidates[j], pairShift(positions, at));
                if (j != i) notePair(pairs, candidates[j], candidates[i], pairShift(positions, at + 1));
            }
            continue;
        }
        auto shapePair = [&](const Candidate& left, const Candidate& right) {
            if (shapeLine(font, buffer.get(), {left.code, right.code}))
                notePair(pairs, left, right, pairShift(hb().hb_buffer_get_glyph_positions(buffer.get(), nullptr), 0));
        };
        for (size_t j = i; j < candidates.size(); ++j) {  // the line changed its glyphs: pair by pair
            shapePair(candidates[i], candidates[j]);
            if (j != i) shapePair(candidates[j], candidates[i]);
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const KernPair& a, const KernPair& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; });
    return pairs;
}

}  // namespace

Kerning fontKerning(FT_FaceRec_* face, const std::vector<uint32_t>& letters) {
    if (!face || !face->size || !FT_IS_SFNT(face)) return {};
    HarfBuzzStatus status;
    if (!harfBuzz(&status)) {
        std::string why = status.why ? status.why : "HarfBuzz cannot be had";
        if (status.load == HarfBuzzLoad::OutOfMemory) throw std::bad_alloc();
        if (status.load == HarfBuzzLoad::Absent) return {{}, why, {}};
        return {{}, {}, why};
    }
    HbFont font(hb().hb_ft_font_create_referenced(face));
    hb_face_t* hbFace = hb().hb_font_get_face(font.get());
    HbSet kerned(hb().hb_set_create());
    if (!collectGposKernGlyphs(hbFace, kerned.get())) collectLegacyKernGlyphs(hbFace, kerned.get());
    if (hb().hb_set_is_empty(kerned.get())) return {};
    std::vector<Candidate> candidates;
    for (uint32_t code : letters) {
        hb_codepoint_t glyph = FT_Get_Char_Index(face, code);
        if (glyph != 0 && hb().hb_set_has(kerned.get(), glyph))
            candidates.push_back({code, glyph, hb().hb_font_get_glyph_h_advance(font.get(), glyph)});
    }
    return {kernCandidates(font.get(), candidates), {}, {}};
}

}  // namespace glyphsmith
