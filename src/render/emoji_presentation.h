#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphsmith {

// One run of code points, both ends included.
struct CodeSpan {
    uint32_t first;
    uint32_t last;
};

// The letters Unicode shows as emoji by default (Emoji_Presentation), sorted.
extern const CodeSpan kEmojiPresentation[];
extern const size_t kEmojiPresentationSpans;

// Whether `code` is shown as emoji by default, so a colour font's glyph is
// wanted for it even when a text font before it has one.
bool hasEmojiPresentation(uint32_t code);

}  // namespace glyphsmith
