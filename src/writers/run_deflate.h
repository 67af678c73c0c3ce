#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "writers/unfilled_allocator.h"

namespace glyphsmith {

// Deflated bytes as they are made: room is added without being cleared first.
using DeflateBytes = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

struct DeflateBits;

// Raw deflate (RFC 1951) made for pictures of flat areas: each run of one
// byte is a match at distance 1, all else a literal, a block of Huffman
// codes of its own each 64 KiB. Several times faster than zlib's fastest
// setting on such pictures, and about as small. The bytes come in pieces,
// each continuing the stream where the one before ended.
struct RunDeflate {
    explicit RunDeflate(DeflateBytes& out);  // appends to `out`
    // Deflates bytes[from] to bytes[size - 1]; bytes[from - 1], when from
    // is 1, is the last byte of the piece before, which a run may repeat.
    void add(const uint8_t* bytes, size_t size, size_t from = 0);
    // Ends this part of the stream: with its final block when `last`; else
    // on a byte boundary (an empty stored block), so that parts deflated
    // apart, each starting afresh, join into one stream.
    void finish(bool last);

  private:
    DeflateBits room(size_t bytes);  // room for a block's bits after what is written
    void keep(const DeflateBits& bits);

    DeflateBytes& out;
    size_t used;  // the whole bytes written to `out`
    uint64_t pending = 0;  // the bits of a byte not yet whole
    int pendingBits = 0;
    std::vector<uint16_t, UnfilledAllocator<uint16_t>> tokens;  // a block's
};

// One part of a stream, all of its bytes at once, appended to `out`.
void runDeflate(const uint8_t* bytes, size_t size, bool last, std::string& out);

}  // namespace glyphsmith
