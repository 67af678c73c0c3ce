/*
 * Splits a font argument at its last '#' into a file name and face number, or keeps the whole name
 * when that suffix does not qualify.
 */
#include "app/font_face_path.h"

#include "app/platform.h"

namespace glyphsmith {

namespace {

// Beyond any face count (FreeType's are 16-bit), so a long number saturates instead of wrapping.
constexpr uint64_t kLargestFaceIndex = 999999999999;

std::optional<uint64_t> faceIndexOf(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(ch - '0');
        if (value > kLargestFaceIndex) value = kLargestFaceIndex;
    }
    return value;
}

}  // namespace

FontFacePath splitFacePath(const std::string& given) {
    size_t mark = given.rfind('#');
    // "#2" alone would leave an empty file name, so it stays whole.
    if (mark == std::string::npos || mark == 0) return {given, std::nullopt};
    std::optional<uint64_t> face = faceIndexOf(given.substr(mark + 1));
    // The existence test comes last: only names with a numeric suffix reach it.
    if (!face || platform::kindOf(given, true) != platform::FileKind::Missing) return {given, std::nullopt};
    return {given.substr(0, mark), face};
}

}  // namespace glyphsmith
