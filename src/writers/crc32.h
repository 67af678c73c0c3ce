#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphsmith {

// CRC-32 of IEEE 802.3 (the zlib one: reflected, polynomial 0xEDB88320,
// starting from and ending with all ones). crc32Update(0, ...) begins a
// checksum; feeding the bytes in pieces gives the same value as all at once.
uint32_t crc32Update(uint32_t crc, const uint8_t* bytes, size_t count);

// The CRC-32 of A followed by B, from the CRC-32 of A, that of B and B's
// length: for a file whose head is written last.
uint32_t crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);

}  // namespace glyphsmith
