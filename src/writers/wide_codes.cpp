/*
 * Rewrites generated C text from 16-bit to 32-bit letter codes by plain text replacement.
 * widenedCodeText applies the pairs of kWidenings in table order, each to the result of the ones
 * before. The narrow forms must match the text blocks byte for byte, spaces and newlines included,
 * because a form that is not found is passed over without a failure.
 */
#include "writers/wide_codes.h"

#include <utility>

namespace glyphsmith {

namespace {

// Each 16-bit form the text blocks hold, and its 32-bit form.
const std::pair<std::string_view, std::string_view> kWidenings[] = {
    {"static const uint16_t unicode_list[] = {", "static const uint32_t unicode_list[] = {"},
    {"binsearch(const uint16_t *sortedSeq, int seqLength, uint16_t keyData)",
     "binsearch(const uint32_t *sortedSeq, int seqLength, uint32_t keyData)"},
    {"__user_font_find(const uint16_t * list,", "__user_font_find(const uint32_t * list,"},
    {"    .unicode_list = unicode_list,\n", "    .unicode_list = NULL,\n"},
    {"fdsc->cmaps[0].unicode_list", "unicode_list"},
    {"unicode_letter>fdsc->cmaps[0].range_length", "unicode_letter>unicode_list[fdsc->cmaps[0].list_length - 1]"},
    {"static const uint16_t kern_letters[", "static const uint32_t kern_letters["},
    {"    uint16_t min;\n    uint16_t max;\n", "    uint32_t min;\n    uint32_t max;\n"},
    {"    uint16_t letter;\n", "    uint32_t letter;\n"},
    {"entry->letter = (uint16_t)unicode_letter;", "entry->letter = unicode_letter;"},
};

}  // namespace

std::string widenedCodeText(std::string_view text) {
    std::string wide(text);
    for (const auto& [narrow, widened] : kWidenings) {
        // Replaces every occurrence, moving on past the widened text so that it is not matched
        // again by the same pair.
        for (size_t at = wide.find(narrow); at != std::string::npos; at = wide.find(narrow, at + widened.size()))
            wide.replace(at, narrow.size(), widened);
    }
    return wide;
}

}  // namespace glyphsmith
