#include <gtest/gtest.h>

#include <string>

#include "writers/crc32.h"

using namespace glyphsmith;

namespace {

uint32_t crcOf(const std::string& text) {
    return crc32Update(0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The published check values of CRC-32/ISO-HDLC, the zlib and PNG one.
TEST(Crc32, KnownValues) {
    EXPECT_EQ(crcOf(""), 0u);
    EXPECT_EQ(crcOf("a"), 0xE8B7BE43u);
    EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(crcOf(std::string(32, '\0')), 0x190A55ADu);
}

// In pieces, and a head joined to a tail written before it, give the CRC of the whole.
TEST(Crc32, PiecesAndJoinsGiveTheWhole) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 37 + 11);
    const uint32_t whole = crcOf(text);
    for (size_t cut : {size_t{0}, size_t{1}, size_t{8}, size_t{255}, size_t{299}, text.size()}) {
        SCOPED_TRACE(cut);
        std::string head = text.substr(0, cut), tail = text.substr(cut);
        uint32_t running = crcOf(head);
        running = crc32Update(running, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
        EXPECT_EQ(running, whole);
        EXPECT_EQ(crc32Combine(crcOf(head), crcOf(tail), tail.size()), whole);
    }
}

}  // namespace
