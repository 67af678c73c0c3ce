// The decoder a --compress font carries (the generated C text, compiled as C
// with the sanitizers) on damaged and random glyph data, next to the
// compressor whose output it must read back exactly.
//
// Input: byte 0 the box width (1 + byte % 255), byte 1 the height (the
// same), byte 2 bits 0-1 the depth (1, 2, 4, 8), bit 2 one byte a pixel of
// coverage in padded rows (LVGL 9's A8 draw buffer) instead of packed, bits 3-4 the damage:
// 0 none, 1 the stored bytes cut short, 2 bits flipped, 3 the rest of the
// input taken as the stored bytes, bit 5 rows without a gap (else one byte
// of padding); byte 3 where to cut or flip; then the
// pixels of the glyph (repeated to fill the box) or, for damage 3, its
// stored bytes. Every buffer is a heap block of exactly its size, so a read
// past the stored bytes or a write past the room is a sanitizer report.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "generated_decoder.h"
#include "writers/glyph_compression.h"

using namespace glyphsmith;

namespace {

constexpr int32_t kDepths[] = {1, 2, 4, 8};

struct Box {
    int32_t width;
    int32_t rows;
    int32_t bpp;
    std::vector<uint8_t> bytes;  // as the renderer stores it
};

Box boxFrom(const uint8_t* data, size_t size, int32_t width, int32_t rows, int32_t bpp) {
    if (bpp == 2 || bpp == 4) width = std::max(8 / bpp, width / (8 / bpp) * (8 / bpp));  // whole-byte rows
    Box box{width, rows, bpp, std::vector<uint8_t>(static_cast<size_t>((width * rows * bpp + 7) / 8), 0)};
    for (size_t i = 0; i < box.bytes.size() && size > 0; ++i) box.bytes[i] = data[i % size];
    if (int32_t spare = static_cast<int32_t>(box.bytes.size()) * 8 - width * rows * bpp; spare > 0)
        box.bytes.back() &= static_cast<uint8_t>(0xFF << spare);  // the padding bits of a 1 bpp stream are 0
    return box;
}

// Runs the decoder on exact-size copies; checks the room is untouched past
// the box and, when `expected` is given, that the box holds its pixels.
void decode(const std::vector<uint8_t>& stored, const Box& box, bool rows, bool gapless, const Box* expected) {
    std::vector<uint8_t> in(stored);
    const uint8_t* input = in.empty() ? nullptr : in.data();
    const uint32_t raw = static_cast<uint32_t>(box.bytes.size());
    if (!rows) {
        std::vector<uint8_t> out(raw);
        int done = generated_unpack(input, static_cast<uint32_t>(in.size()), box.width, box.rows, box.bpp,
                                    out.data(), 0, raw);
        if (expected) FUZZ_CHECK(done == 1 && out == expected->bytes);
        return;
    }
    const uint32_t stride = static_cast<uint32_t>(box.width) + (gapless ? 0 : 1), room = (box.rows - 1) * stride + box.width;
    std::vector<uint8_t> out(room, 0);
    int done = generated_unpack(input, static_cast<uint32_t>(in.size()), box.width, box.rows, box.bpp, out.data(),
                                stride, room);
    for (int32_t y = 0; y + 1 < box.rows && !gapless; ++y) FUZZ_CHECK(out[y * stride + box.width] == 0);  // LVGL's padding
    if (!expected) return;
    FUZZ_CHECK(done == 1);
    for (int32_t i = 0; i < box.width * box.rows; ++i) {
        uint32_t bit = static_cast<uint32_t>(i * box.bpp);
        uint32_t pixel = (expected->bytes[bit / 8] >> (8u - box.bpp - bit % 8)) & ((1u << box.bpp) - 1u);
        FUZZ_CHECK(out[(i / box.width) * stride + i % box.width] == pixel * (255u / ((1u << box.bpp) - 1u)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int32_t width = 1 + data[0] % 255, rows = 1 + data[1] % 255, bpp = kDepths[data[2] & 3];
    const bool paddedRows = (data[2] & 4) != 0;
    const bool gapless = (data[2] & 32) != 0;
    const int32_t damage = (data[2] >> 3) & 3;
    const uint8_t at = data[3];
    data += 4;
    size -= 4;
    Box box = boxFrom(data, size, width, rows, bpp);
    if (damage == 3) {
        decode(std::vector<uint8_t>(data, data + size), box, paddedRows, gapless, nullptr);
        return 0;
    }
    CompressedGlyph packed =
        compressGlyph(box.bytes.data(), static_cast<int32_t>(box.bytes.size()), box.width, box.rows, bpp);
    FUZZ_CHECK(packed.bytes.size() <= box.bytes.size());
    FUZZ_CHECK(packed.raw == (packed.bytes.size() == box.bytes.size()));
    if (damage == 0) {
        decode(packed.bytes, box, paddedRows, gapless, &box);
    } else if (damage == 1) {
        packed.bytes.resize(packed.bytes.size() * at / 256);
        decode(packed.bytes, box, paddedRows, gapless, nullptr);
    } else if (!packed.bytes.empty()) {
        for (size_t i = 0; i < size && i < 8; ++i)  // up to eight flips, at positions the input picks
            packed.bytes[(at * 131u + data[i]) % packed.bytes.size()] ^= static_cast<uint8_t>(1u << (data[i] & 7));
        decode(packed.bytes, box, paddedRows, gapless, nullptr);
    }
    return 0;
}
