/*
 * Finds a code point in the sorted span table by binary search.
 */
#include "render/emoji_presentation.h"

#include <algorithm>

namespace glyphsmith {

bool hasEmojiPresentation(uint32_t code) {
    const CodeSpan* end = kEmojiPresentation + kEmojiPresentationSpans;
    const CodeSpan* span =
        std::upper_bound(kEmojiPresentation, end, code, [](uint32_t value, const CodeSpan& s) { return value < s.first; });
    // Only the last span starting at or before `code` can hold it; none does when `code` precedes
    // the first.
    return span != kEmojiPresentation && code <= (span - 1)->last;
}

}  // namespace glyphsmith
