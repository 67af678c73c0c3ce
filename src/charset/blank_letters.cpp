#include "charset/blank_letters.h"

namespace glyphsmith {

namespace {

struct CodeRange {
    uint32_t first, last;
};

// The space separators (Zs), the invisible format characters, fillers,
// variation selectors and tags, and the C1 controls.
constexpr CodeRange kBlankRanges[] = {
    {0x0020, 0x0020}, {0x007F, 0x00A0}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F}, {0x2028, 0x202F},
    {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

}  // namespace

bool isBlankByNature(uint32_t code) {
    for (const CodeRange& range : kBlankRanges)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

}  // namespace glyphsmith
