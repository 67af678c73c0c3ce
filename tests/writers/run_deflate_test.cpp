// The sheet's deflate encoder: whatever the bytes, cut into parts deflated
// apart or added in pieces, zlib's own inflate gives them back whole; the
// sheet's PNG made of such parts reads back as its rows.
#include "writers/run_deflate.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "writers/png_file.h"

namespace glyphsmith {
namespace {

using Bytes = std::vector<uint8_t>;

// A deterministic byte source for the tests.
struct Lcg {
    uint32_t state;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

Bytes repeated(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes joined(std::initializer_list<Bytes> pieces) {
    Bytes all;
    for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

Bytes noise(size_t count, uint32_t seed) {
    Lcg lcg{seed};
    Bytes bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(lcg.next() >> 24);
    return bytes;
}

// Rows of a sheet-like picture: white, with short spans of a few grey levels.
Bytes pictureRows(size_t width, size_t rows) {
    Lcg lcg{7};
    Bytes bytes(width * rows, 0);
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 8 + lcg.next() % 8; x + 16 < width; x += 17)
            for (size_t k = 0; k < 12; ++k) bytes[y * width + x + k] = static_cast<uint8_t>(lcg.next() % 5 == 0 ? 0 : 1 + lcg.next() % 127);
    return bytes;
}

// Symbol k (0..18) comes 1.7^k times, shuffled, no byte equal to the one
// before (so all are literals): Huffman's tree for these counts is 19
// deep, deeper than deflate's 15 bits allow.
Bytes skewedCounts() {
    Bytes bytes;
    for (int symbol = 0; symbol < 19; ++symbol)
        bytes.insert(bytes.end(), size_t(std::lround(std::pow(1.7, symbol))), static_cast<uint8_t>(symbol * 13));
    Lcg lcg{3};
    for (size_t i = bytes.size() - 1; i > 0; --i) std::swap(bytes[i], bytes[lcg.next() % (i + 1)]);
    for (size_t i = 1; i < bytes.size(); ++i)
        for (size_t j = i + 1; bytes[i] == bytes[i - 1] && j < bytes.size(); ++j)
            if (bytes[j] != bytes[i - 1]) std::swap(bytes[i], bytes[j]);
    return bytes;
}

struct DeflateCase {
    const char* name;
    Bytes bytes;
};

std::vector<DeflateCase> deflateCases() {
    Bytes counting(512);
    for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i);
    Bytes pairs;
    for (int i = 0; i < 300; ++i) pairs.insert(pairs.end(), {5, 5, 9});
    return {
        {"Empty", {}},
        {"OneByte", {42}},
        {"TwoEqualBytes", {7, 7}},
        {"RunsOfThreeFourAnd258", joined({{1}, repeated(0, 3), {2}, repeated(0, 4), {3}, repeated(0, 258), {4}, repeated(0, 259)})},
        {"LongRunAcrossBlocks", repeated(0, 200000)},
        {"EveryByteValue", counting},
        {"PairsThatAreNoRun", pairs},
        {"Noise", noise(150000, 1)},
        {"PictureRows", pictureRows(333, 700)},
        {"DeepHuffmanTree", skewedCounts()},
    };
}

// The bytes as a zlib stream (header, deflated parts, checksum): `parts`
// parts deflated apart, or with `piece` one part added in pieces of that
// many bytes, each after the last byte of the piece before.
std::string zlibStream(const Bytes& bytes, size_t parts, size_t piece = 0) {
    std::string stream = "\x78\x01";
    for (size_t p = 0; p < parts; ++p) {
        size_t from = bytes.size() * p / parts, to = bytes.size() * (p + 1) / parts;
        if (piece == 0) {
            runDeflate(bytes.data() + from, to - from, p + 1 == parts, stream);
            continue;
        }
        DeflateBytes deflated;
        RunDeflate deflate(deflated);
        for (size_t at = from; at < to; at += piece) {
            size_t end = std::min(to, at + piece);
            if (at == from)
                deflate.add(bytes.data() + at, end - at);
            else
                deflate.add(bytes.data() + at - 1, end - at + 1, 1);
        }
        deflate.finish(p + 1 == parts);
        stream.append(deflated.begin(), deflated.end());
    }
    uLong adler = adler32(1, bytes.data(), uInt(bytes.size()));
    for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>((adler >> shift) & 0xFF);
    return stream;
}

class RunDeflateOf : public ::testing::TestWithParam<DeflateCase> {};

TEST_P(RunDeflateOf, InflatesToTheSameBytesWholeInPartsOrInPieces) {
    const Bytes& bytes = GetParam().bytes;
    struct Way {
        size_t parts, piece;
    };
    for (Way way : {Way{1, 0}, Way{3, 0}, Way{2, 1000}, Way{1, 7}}) {
        std::string stream = zlibStream(bytes, way.parts, way.piece);
        Bytes back(bytes.size() + 16);
        uLongf length = back.size();
        ASSERT_EQ(uncompress(back.data(), &length, reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size())), Z_OK)
            << way.parts << " parts, pieces of " << way.piece;
        back.resize(length);
        EXPECT_TRUE(back == bytes) << way.parts << " parts, pieces of " << way.piece << ": " << length << " bytes back of "
                                   << bytes.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, RunDeflateOf, ::testing::ValuesIn(deflateCases()),
                         [](const ::testing::TestParamInfo<DeflateCase>& info) { return info.param.name; });

// zlib's size for the bytes at its fastest run-only setting.
size_t zlibRleSize(const Bytes& bytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    size_t size = z.total_out;
    deflateEnd(&z);
    return size;
}

TEST(RunDeflateSize, AboutAsSmallAsZlibOnRunsAndPictures) {
    EXPECT_LT(zlibStream(repeated(0, 100000), 1).size(), 1000u) << "100,000 equal bytes";
    for (const Bytes& bytes : {pictureRows(333, 700), skewedCounts()})
        EXPECT_LE(zlibStream(bytes, 1).size(), zlibRleSize(bytes) * 21 / 20);
}

// The sheet's PNG in pieces: its rows deflated in parts of any size, each
// part an IDAT chunk of its own between the head and the tail, read back by
// libpng as the very pixels (a wrong chunk checksum, a part out of place or
// a wrong stream checksum makes libpng refuse or the pixels differ).
struct PartsCase {
    const char* name;
    std::vector<int32_t> firstRows;  // where each part begins
};

class PalettePngInParts : public testing::TestWithParam<PartsCase> {};

TEST_P(PalettePngInParts, ReadsBackAsTheRowsWereDrawn) {
    const int32_t width = 37, height = 50;
    std::vector<Rgb> palette{{255, 255, 255}, {0, 0, 0}, {200, 30, 30}, {90, 90, 90}};
    Bytes rows = pictureRows(size_t(width), size_t(height));
    for (uint8_t& index : rows) index %= uint8_t(palette.size());
    std::vector<int32_t> starts = GetParam().firstRows;
    starts.push_back(height);
    std::vector<DeflatedRows> parts(starts.size() - 1);
    for (size_t p = 0; p + 1 < starts.size(); ++p)
        deflateRows(rows.data() + size_t(starts[p]) * size_t(width), size_t(width), starts[p + 1] - starts[p],
                    p + 2 == starts.size(), parts[p]);
    std::string png;
    ASSERT_FALSE(palettePngHead(width, height, palette, png));
    for (const DeflatedRows& part : parts) {
        IdatFrame frame = idatFrame(part);
        png.append(reinterpret_cast<const char*>(frame.head), 8);
        png.append(reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size());
        png.append(reinterpret_cast<const char*>(frame.crc), 4);
    }
    png += palettePngTail(parts);

    // zlib's inflate checks the stream's checksum, which libpng may leave unread.
    std::string stream;
    for (size_t at = 8; at + 12 <= png.size();) {
        auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(png[i])); };
        size_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.compare(at + 4, 4, "IDAT") == 0) stream += png.substr(at + 8, length);
        at += 12 + length;
    }
    Bytes filtered;
    for (int32_t y = 0; y < height; ++y) {
        filtered.push_back(0);
        filtered.insert(filtered.end(), rows.begin() + y * width, rows.begin() + (y + 1) * width);
    }
    Bytes inflated(filtered.size() + 16);
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, reinterpret_cast<const Bytef*>(stream.data()), stream.size()), Z_OK);
    inflated.resize(inflatedSize);
    EXPECT_TRUE(inflated == filtered);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    ASSERT_EQ(image.width, png_uint_32(width));
    ASSERT_EQ(image.height, png_uint_32(height));
    image.format = PNG_FORMAT_RGB;
    Bytes read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    Bytes expected;
    for (uint8_t index : rows) expected.insert(expected.end(), {palette[index].red, palette[index].green, palette[index].blue});
    EXPECT_TRUE(read == expected);
}

INSTANTIATE_TEST_SUITE_P(Splits, PalettePngInParts,
                         testing::Values(PartsCase{"Whole", {0}}, PartsCase{"ThreeUneven", {0, 17, 40}},
                                         PartsCase{"OneRowEach", {0, 1, 2, 3, 48, 49}}),
                         [](const testing::TestParamInfo<PartsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace glyphsmith
