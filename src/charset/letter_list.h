#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Bits of the BuildFlags word handed from the driver to the writers.
constexpr uint16_t kAsciiSetFlag = 0x0100;
constexpr uint16_t kCommonHanFlag = 0x0200;
constexpr uint16_t kAllHanFlag = 0x0400;
constexpr uint16_t kLevel0Flag = 0x1000;
constexpr uint16_t kLevel1Flag = 0x2000;

// Decodes `text` plus the built-in sets chosen in `flags` into the ascending
// list of distinct code points from 32 up. Prints the two count lines.
// Returns no list when decoding gave fewer than one letter; `letterNum` then
// holds 0 or the decoder's error code. A returned list may be empty (every
// letter was a control character).
std::optional<std::vector<uint16_t>> buildLetterList(std::string text, uint16_t flags,
                                                     int32_t& letterNum);
