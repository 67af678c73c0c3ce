#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charset/letter_tally.h"

namespace glyphsmith {

// Bits of the BuildFlags word handed from the driver to the writers.
constexpr uint16_t kAsciiSetFlag = 0x0100;
constexpr uint16_t kCommonHanFlag = 0x0200;
constexpr uint16_t kAllHanFlag = 0x0400;
// The text is a letter list already built and announced (see preparedListText):
// the builder takes its letters as they are and prints nothing.
constexpr uint16_t kPreparedListFlag = 0x0800;
constexpr uint16_t kLevel0Flag = 0x1000;
constexpr uint16_t kLevel1Flag = 0x2000;

// Adds the built-in sets chosen in `flags` to the tallied character text and
// returns the ascending list of distinct code points from 32 up. Prints the
// two count lines, and the decoding problems on standard error. A text ended
// by a zero byte or a malformed sequence takes no built-in set. Returns no
// list when decoding gave fewer than one letter; `letterNum` then holds 0 or
// the decoder's error code (-2). A returned list may be empty (every letter
// was a control character).
std::optional<std::vector<uint16_t>> finishLetterList(const LetterTally& text, uint16_t flags,
                                                      int32_t& letterNum);

// The same for a character text held whole; with kPreparedListFlag, decodes
// a prepared list quietly instead.
std::optional<std::vector<uint16_t>> buildLetterList(std::string text, uint16_t flags,
                                                     int32_t& letterNum);

// The letters as a UTF-8 text that buildLetterList reads back unchanged under
// kPreparedListFlag: three bytes at most per letter, whatever text they came from.
std::string preparedListText(const std::vector<uint16_t>& letters);

constexpr int32_t kMalformedTextCount = -2;

}  // namespace glyphsmith
