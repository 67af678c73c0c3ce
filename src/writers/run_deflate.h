#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphsmith {

// Raw deflate (RFC 1951) of `size` bytes, appended to `out`, made for
// pictures of flat areas: each run of one byte is a match at distance 1, all
// else a literal, in one block with Huffman codes of its own. Several times
// faster than zlib's fastest setting on such pictures, and about as small.
// A part that is not `last` ends on a byte boundary (an empty stored block
// follows its block), so parts deflated apart, each starting afresh, join
// into one stream; the last part's block is the final one.
void runDeflate(const uint8_t* bytes, size_t size, bool last, std::string& out);

}  // namespace glyphsmith
