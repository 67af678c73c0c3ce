#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphsmith {

// Every figure of the generated texts is formatted here, without printf.

// The decimal figures of `value`, appended to `out`.
void appendDecimal(std::string& out, int64_t value);

// The lower-case hexadecimal figures of `value`, at least `minDigits` of
// them, appended to `out` (no "0x").
void appendHex(std::string& out, uint64_t value, int minDigits);

// A letter code as the generated hexadecimal figures write it: lower case, at
// least four digits (the text puts the "0x" in front).
std::string hex4(uint32_t value);

// A 32-bit value as eight hexadecimal figures (a CRC-32).
std::string hex8(uint32_t value);

// "0x00, " to "0xff, ": one byte of an initialiser, kByteLiteralLength characters.
constexpr size_t kByteLiteralLength = 6;
const char* byteLiteral(uint8_t value);

}  // namespace glyphsmith
