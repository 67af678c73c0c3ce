#include "writers/lvgl_binary_kern.h"

#include <algorithm>

#include "writers/kern_table.h"
#include "writers/little_endian_bytes.h"

namespace glyphsmith {

namespace {

constexpr uint8_t kSortedPairs = 0;    // the kern table's format 0
constexpr uint8_t kClassArray = 3;     // format 3: class maps and their value array
constexpr uint32_t kTableStart = 16;   // label, format and padding, then a 4-byte count or the class sizes
constexpr size_t kLargestNarrowGlyphIds = 256;  // ids 0..255 in one byte
constexpr size_t kLargestClassMap = 0xFFFF;      // the maps' length is 16 bits

// The glyph id of `code` in the font of `letters`; 0 when it holds no such letter.
uint32_t glyphIdOf(const std::vector<uint32_t>& letters, uint32_t code) {
    auto at = std::lower_bound(letters.begin(), letters.end(), code);
    return at != letters.end() && *at == code ? static_cast<uint32_t>(at - letters.begin()) + 1 : 0;
}

std::vector<uint8_t> pairBytes(const std::vector<KernPair>& pairs, const std::vector<uint32_t>& letters,
                               int32_t scale) {
    const int idBytes = letters.size() + 1 > kLargestNarrowGlyphIds ? 2 : 1;
    LittleEndianBytes out;
    out.label(kTableStart + static_cast<uint32_t>(pairs.size() * (2 * idBytes + 1)), "kern");
    out.put(kSortedPairs, 1);
    out.put(0, 3);
    out.put(static_cast<uint32_t>(pairs.size()), 4);
    for (const KernPair& pair : pairs) {
        out.put(glyphIdOf(letters, pair.left), idBytes);
        out.put(glyphIdOf(letters, pair.right), idBytes);
    }
    for (const KernPair& pair : pairs) out.put(static_cast<uint8_t>(storedKernValue(pair.pixels, scale)), 1);
    return out.data;
}

// The class maps of `table` (by its own kerning ids) by the font's glyph ids.
std::vector<uint8_t> classMapByGlyphId(const KernTable& table, const std::vector<uint8_t>& byKernId,
                                       const std::vector<uint32_t>& letters) {
    std::vector<uint8_t> map(letters.size() + 1, 0);
    for (size_t id = 1; id < byKernId.size(); ++id) map[glyphIdOf(letters, table.letters[id - 1])] = byKernId[id];
    return map;
}

std::vector<uint8_t> classBytes(const KernTable& table, const std::vector<uint32_t>& letters) {
    const size_t mapLength = letters.size() + 1;
    LittleEndianBytes out;
    out.label(kTableStart + static_cast<uint32_t>(2 * mapLength + table.values.size()), "kern");
    out.put(kClassArray, 1);
    out.put(0, 3);
    out.put(static_cast<uint32_t>(mapLength), 2);
    out.put(static_cast<uint32_t>(table.leftClasses), 1);
    out.put(static_cast<uint32_t>(table.rightClasses), 1);
    for (const std::vector<uint8_t>* side : {&table.leftClass, &table.rightClass}) {
        std::vector<uint8_t> map = classMapByGlyphId(table, *side, letters);
        out.data.insert(out.data.end(), map.begin(), map.end());
    }
    for (int8_t value : table.values) out.put(static_cast<uint8_t>(value), 1);
    return out.data;
}

}  // namespace

BinaryKern binaryKernTable(const std::vector<KernPair>& pairs, const std::vector<uint32_t>& letters) {
    std::vector<KernPair> held;
    for (const KernPair& pair : pairs)
        if (glyphIdOf(letters, pair.left) != 0 && glyphIdOf(letters, pair.right) != 0) held.push_back(pair);
    const KernTable table = kernTableFor(held);
    if (table.empty()) return {};
    const size_t mapLength = letters.size() + 1;
    const size_t pairTableBytes = held.size() * (mapLength > kLargestNarrowGlyphIds ? 5 : 3);
    const bool classes = table.classes && mapLength <= kLargestClassMap &&
                         2 * mapLength + table.values.size() < pairTableBytes;
    return {classes ? classBytes(table, letters) : pairBytes(held, letters, table.scale), table.scale};
}

}  // namespace glyphsmith
