#include "writers/glyph_compression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "generated_decoder.h"

using namespace glyphsmith;

// The compressor against the decoder glyphsmith generates into a font's .c
// (compiled as C from the same text): what one packs the other must unpack
// to the exact pixels, and damaged data must not take it outside its buffers.

namespace {

// The decoder text built twice: as it reads on the host and on cores with
// unaligned word loads (four bytes at once), and as on the others (one or two).
using Unpack = int (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t, uint8_t*, uint32_t, uint32_t);
struct Decoder {
    const char* name;
    Unpack unpack;
};
const Decoder kDecoders[] = {{"word reads", generated_unpack}, {"byte reads", generated_unpack_byte_reads}};

// A glyph as the renderer stores it: pixel values packed from the most
// significant bit on, whole-byte rows at 2, 4 and 8 bpp (the width is a whole
// number of bytes there), one bit stream at 1 bpp.
struct Box {
    int32_t width;
    int32_t rows;
    int32_t bpp;
    std::vector<uint8_t> bytes;
};

Box boxOf(int32_t width, int32_t rows, int32_t bpp, const std::function<uint32_t(int32_t x, int32_t y)>& pixel) {
    Box box{width, rows, bpp, std::vector<uint8_t>(static_cast<size_t>((width * rows * bpp + 7) / 8), 0)};
    const uint32_t mask = (1u << bpp) - 1u;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t bit = static_cast<uint32_t>((y * width + x) * bpp);
            box.bytes[bit / 8] |= static_cast<uint8_t>((pixel(x, y) & mask) << (8u - bpp - bit % 8));
        }
    return box;
}

uint32_t pixelOf(const Box& box, int32_t index) {
    uint32_t bit = static_cast<uint32_t>(index * box.bpp);
    return (box.bytes[bit / 8] >> (8u - box.bpp - bit % 8)) & ((1u << box.bpp) - 1u);
}

// A pixel as LVGL 9's A8 draw buffer holds it: 0 to 255.
uint32_t coverageOf(const Box& box, int32_t index) { return pixelOf(box, index) * (255u / ((1u << box.bpp) - 1u)); }

// A letter-like shape: a frame, a cross stroke and soft edges at the top depth.
uint32_t strokes(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t bpp) {
    const uint32_t full = (1u << bpp) - 1u;
    bool frame = x == 1 || x == width - 2 || y == 1 || y == rows - 2;
    bool cross = y == rows / 2 || x == width / 3;
    if (frame || cross) return full;
    bool edge = y == rows / 2 + 1 || x == width / 3 + 1;
    return edge ? full / 2 : 0;
}

struct Shape {
    const char* name;
    int32_t width8;  // width in pixels at 8 bpp; raised to whole bytes below
    int32_t rows;
    std::function<uint32_t(int32_t, int32_t, int32_t, int32_t, int32_t)> pixel;
    bool shrinks = true;  // false: at a low depth the shape is noise, which may be stored raw
};

std::vector<Shape> shapes() {
    return {
        {"Strokes", 22, 21, strokes},
        {"Blank", 16, 16, [](int32_t, int32_t, int32_t, int32_t, int32_t) { return 0u; }},
        {"Full", 16, 16, [](int32_t, int32_t, int32_t, int32_t, int32_t) { return 255u; }},
        {"Gradient", 24, 24, [](int32_t x, int32_t y, int32_t, int32_t, int32_t) { return static_cast<uint32_t>(x + 3 * y); },
         false},
        {"WidestRow", 255, 3, strokes},
        {"TallestColumn", 1, 255, [](int32_t, int32_t y, int32_t, int32_t, int32_t) { return y % 9 < 4 ? 255u : 0u; },
         false},
        {"LargestBox", 255, 255, strokes},
    };
}

int32_t widthAt(int32_t width8, int32_t bpp) {
    if (bpp == 1 || bpp == 8) return width8;
    int32_t perByte = 8 / bpp, width = (width8 + perByte - 1) / perByte * perByte;
    return width > 255 ? width - perByte : width;  // box widths stop at 255
}

// Unpacks through the generated decoder, packed (stride 0) and one byte a
// pixel of coverage, into buffers of exactly the room the box needs plus guard bytes that
// must stay untouched; both must give the box's pixels.
void expectA8Unpacks(Unpack unpack, const Box& box, const std::vector<uint8_t>& in, uint32_t stride,
                     const std::string& what);

void expectUnpacksTo(const Box& box, const std::vector<uint8_t>& stored, const std::string& shape) {
    for (const Decoder& decoder : kDecoders) {
        const std::string what = shape + ", " + decoder.name;
        const uint32_t guard = 64, raw = static_cast<uint32_t>(box.bytes.size());
        std::vector<uint8_t> in(stored);  // exactly the stored bytes: a read past them is a heap overflow
        std::vector<uint8_t> packed(raw + guard, 0);
        ASSERT_EQ(decoder.unpack(in.data(), static_cast<uint32_t>(in.size()), box.width, box.rows, box.bpp,
                                 packed.data(), 0, raw), 1) << what;
        EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + raw), box.bytes) << what;
        EXPECT_EQ(std::vector<uint8_t>(packed.begin() + raw, packed.end()), std::vector<uint8_t>(guard, 0)) << what;

        // LVGL's A8 rows, padded and without padding.
        for (uint32_t padding : {3u, 0u})
            expectA8Unpacks(decoder.unpack, box, in, static_cast<uint32_t>(box.width) + padding, what);
    }
}

void expectA8Unpacks(Unpack unpack, const Box& box, const std::vector<uint8_t>& in, uint32_t stride,
                     const std::string& what) {
    const uint32_t guard = 64, room = (box.rows - 1) * stride + box.width;
    std::vector<uint8_t> a8(room + guard, 0xA5);
    ASSERT_EQ(unpack(in.data(), static_cast<uint32_t>(in.size()), box.width, box.rows, box.bpp, a8.data(), stride,
                     room), 1) << what;
    int32_t wrong = 0;
    for (int32_t y = 0; y < box.rows; ++y)
        for (int32_t x = 0; x < box.width; ++x)
            wrong += a8[static_cast<size_t>(y) * stride + x] != coverageOf(box, y * box.width + x);
    EXPECT_EQ(wrong, 0) << what;
    for (int32_t y = 0; y + 1 < box.rows; ++y)  // the row padding is LVGL's, not the decoder's
        for (uint32_t x = box.width; x < stride; ++x) EXPECT_EQ(a8[y * stride + x], 0xA5) << what;
    EXPECT_EQ(std::vector<uint8_t>(a8.begin() + room, a8.end()), std::vector<uint8_t>(guard, 0xA5)) << what;
}

TEST(GlyphCompression, ShapesShrinkAndUnpackToTheirPixelsAtEveryDepth) {
    for (int32_t bpp : {1, 2, 4, 8})
        for (const Shape& shape : shapes()) {
            int32_t width = widthAt(shape.width8, bpp);
            Box box = boxOf(width, shape.rows, bpp, [&](int32_t x, int32_t y) {
                return shape.pixel(x, y, width, shape.rows, bpp);
            });
            CompressedGlyph packed = compressGlyph(box.bytes.data(), static_cast<int32_t>(box.bytes.size()), width,
                                                   shape.rows, bpp);
            std::string what = std::string(shape.name) + " at " + std::to_string(bpp) + " bpp";
            if (shape.shrinks) {
                EXPECT_FALSE(packed.raw) << what;
                EXPECT_LT(packed.bytes.size(), box.bytes.size()) << what;
            }
            expectUnpacksTo(box, packed.bytes, what);
        }
}

// Noise has no runs, and a glyph of one byte cannot shrink: both are stored
// as they are, and the stored length (the raw one) tells the decoder so.
TEST(GlyphCompression, AGlyphThatDoesNotShrinkIsStoredRawAndReadsBack) {
    std::mt19937 random(12);
    for (int32_t bpp : {1, 2, 4, 8}) {
        Box noise = boxOf(widthAt(20, bpp), 20, bpp, [&](int32_t, int32_t) { return static_cast<uint32_t>(random()); });
        Box dot = boxOf(8 / bpp, 1, bpp, [](int32_t x, int32_t) { return x == 0 ? 1u : 0u; });
        for (const Box* box : {&noise, &dot}) {
            std::string what = (box == &noise ? "noise at " : "one byte at ") + std::to_string(bpp) + " bpp";
            CompressedGlyph stored = compressGlyph(box->bytes.data(), static_cast<int32_t>(box->bytes.size()),
                                                   box->width, box->rows, bpp);
            EXPECT_TRUE(stored.raw) << what;
            EXPECT_EQ(stored.bytes, box->bytes) << what;
            expectUnpacksTo(*box, stored.bytes, what);
        }
    }
}

TEST(GlyphCompression, AnEmptyOrFailedGlyphStaysEmpty) {
    CompressedGlyph none = compressGlyph(nullptr, 0, 0, 0, 4);
    EXPECT_TRUE(none.raw);
    EXPECT_TRUE(none.bytes.empty());
    uint8_t out[1] = {0x5A};
    uint8_t in[1] = {0};
    EXPECT_EQ(generated_unpack(in, 0, 0, 0, 4, out, 0, sizeof out), 1);
    EXPECT_EQ(out[0], 0x5A);
}

// Damaged data: every shorter prefix of a packed glyph, every single bit
// flipped, and a buffer one byte too small. The decoder may fail, but it
// reads only the bytes it is given (an exact-size heap copy each, so the
// sanitizer build catches a read past them) and writes only inside its room.
TEST(GlyphCompression, DamagedDataStaysInsideItsBuffers) {
    for (const Decoder& decoder : kDecoders) {
        SCOPED_TRACE(decoder.name);
        const int32_t width = 24, rows = 24, bpp = 4;
        Box box = boxOf(width, rows, bpp, [&](int32_t x, int32_t y) { return strokes(x, y, width, rows, bpp); });
        CompressedGlyph packed = compressGlyph(box.bytes.data(), static_cast<int32_t>(box.bytes.size()), width, rows, bpp);
        ASSERT_FALSE(packed.raw);
        const uint32_t raw = static_cast<uint32_t>(box.bytes.size()), guard = 32;
        auto unpack = [&](const std::vector<uint8_t>& stored, uint32_t room) {
            std::vector<uint8_t> in(stored), out(room + guard, 0xA5);
            int done = decoder.unpack(in.empty() ? nullptr : in.data(), static_cast<uint32_t>(in.size()), width, rows,
                                        bpp, out.data(), 0, room);
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + room, out.end()), std::vector<uint8_t>(guard, 0xA5));
            return done;
        };
        for (size_t length = 1; length < packed.bytes.size(); ++length)
            EXPECT_EQ(unpack(std::vector<uint8_t>(packed.bytes.begin(), packed.bytes.begin() + length), raw), 0)
                << "cut to " << length << " bytes";
        // LVGL 9's A8 rows, without a gap and padded: each its own way through the decoder.
        auto unpackA8 = [&](const std::vector<uint8_t>& stored, uint32_t stride) {
            const uint32_t room = (rows - 1) * stride + width;
            std::vector<uint8_t> in(stored), out(room + guard, 0xA5);
            int done = decoder.unpack(in.empty() ? nullptr : in.data(), static_cast<uint32_t>(in.size()), width, rows,
                                        bpp, out.data(), stride, room);
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + room, out.end()), std::vector<uint8_t>(guard, 0xA5));
            return done;
        };
        for (size_t length = 1; length < packed.bytes.size(); ++length)
            for (uint32_t stride : {uint32_t{width}, uint32_t{width} + 1})
                EXPECT_EQ(unpackA8(std::vector<uint8_t>(packed.bytes.begin(), packed.bytes.begin() + length), stride), 0)
                    << "cut to " << length << " bytes, rows of " << stride;
        for (size_t bit = 0; bit < packed.bytes.size() * 8; ++bit) {
            std::vector<uint8_t> flipped = packed.bytes;
            flipped[bit / 8] ^= static_cast<uint8_t>(0x80u >> (bit % 8));
            unpack(flipped, raw);
            unpackA8(flipped, width);
            unpackA8(flipped, width + 1);
        }
        std::vector<uint8_t> longer = packed.bytes;
        longer.resize(raw + 1, 0xFF);
        EXPECT_EQ(unpack(longer, raw), 0) << "more stored bytes than the raw glyph";
        EXPECT_EQ(unpack(packed.bytes, raw - 1), 0) << "a buffer one byte short";
        EXPECT_EQ(unpack(packed.bytes, raw), 1);
    }
}

// The stream as the header describes it, written a pixel and a bit at a time:
// the packed bytes must be exactly these, whatever shortcuts the encoder takes.
std::vector<uint8_t> describedStream(const Box& box) {
    std::vector<uint8_t> bytes;
    size_t bits = 0;
    auto put = [&](uint32_t value, int32_t count) {
        for (int32_t k = count - 1; k >= 0; --k, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((value >> k) & 1u) bytes.back() |= static_cast<uint8_t>(0x80u >> (bits % 8));
        }
    };
    auto expGolomb = [&](uint32_t value, int32_t order) {  // value + 2^order: as many zeros as bits after the first, then it
        uint32_t v = value + (1u << order);
        int32_t width = 0;
        while ((v >> width) > 1u) ++width;
        put(0, width - order);
        put(v, width + 1);
    };
    const int32_t w = box.width, count = box.width * box.rows;
    auto at = [&](int32_t i) { return pixelOf(box, i); };
    auto above = [&](int32_t i) { return i >= w ? at(i - w) : 0u; };
    auto left = [&](int32_t i) { return i % w != 0 ? at(i - 1) : 0u; };
    enum { Literal, Above, Left } previous = Literal;
    for (int32_t i = 0; i < count;) {
        int32_t end = i + 1;
        if (at(i) == above(i)) {
            while (end < count && at(end) == above(end)) ++end;
            put(previous == Literal ? 2u : 1u, previous == Literal ? 2 : 1);
            expGolomb(static_cast<uint32_t>(end - i - 1), 1);
            previous = Above;
        } else if (at(i) == left(i)) {  // on into the next row while 0 there and not 0 above
            while (end < count && at(end) == left(end) && at(end) != above(end)) ++end;
            put(previous == Literal ? 3u : 1u, previous == Literal ? 2 : 1);
            expGolomb(static_cast<uint32_t>(end - i - 1), 0);
            previous = Left;
        } else {
            put(box.bpp > 1 ? at(i) : 0u, box.bpp > 1 ? 1 + box.bpp : 1);
            previous = Literal;
        }
        i = end;
    }
    return bytes;
}

// Glyphs whose pixels copy the one above or on the left often, so that runs
// of every length cross rows and the encoder's 64-pixel words, at widths from
// one pixel to 255, and some that come out raw.
TEST(GlyphCompression, PacksExactlyTheDescribedStream) {
    std::mt19937 random(33);
    int32_t packed = 0, raw = 0;
    for (int32_t bpp : {1, 2, 4, 8})
        for (int32_t width : {1, 3, 8, 13, 16, 31, 64, 65, 100, 255})
            for (int32_t rows : {1, 2, 7, 40})
                for (uint32_t copying : {30u, 80u, 97u}) {
                    std::vector<uint32_t> pixels(static_cast<size_t>(width * rows));
                    for (int32_t i = 0; i < width * rows; ++i) {
                        const uint32_t roll = random() % 100u;
                        pixels[i] = roll < copying / 2 && i >= width ? pixels[i - width]
                                    : roll < copying && i % width != 0 ? pixels[i - 1]
                                    : random() % 3u == 0 ? 0u
                                                         : static_cast<uint32_t>(random());
                    }
                    Box box = boxOf(width, rows, bpp, [&](int32_t x, int32_t y) { return pixels[y * width + x]; });
                    std::vector<uint8_t> described = describedStream(box);
                    CompressedGlyph stored = compressGlyph(box.bytes.data(), static_cast<int32_t>(box.bytes.size()),
                                                           width, rows, bpp);
                    const std::string what = std::to_string(width) + " x " + std::to_string(rows) + " at " +
                                             std::to_string(bpp) + " bpp, copying " + std::to_string(copying) + " %";
                    if (described.size() < box.bytes.size()) {
                        EXPECT_FALSE(stored.raw) << what;
                        EXPECT_EQ(stored.bytes, described) << what;
                        ++packed;
                    } else {
                        EXPECT_TRUE(stored.raw) << what;
                        EXPECT_EQ(stored.bytes, box.bytes) << what;
                        ++raw;
                    }
                }
    EXPECT_GT(packed, 100);  // the table reaches both outcomes
    EXPECT_GT(raw, 20);
}

}  // namespace
