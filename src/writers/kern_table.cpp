/*
 * Builds both encodings of a font's kerning from its pairs and keeps the smaller. kernTableFor
 * numbers the distinct letters, picks one scale for the whole font and fills a square matrix of
 * stored values by left and right id. The class table comes from that matrix by merging equal rows
 * and equal columns, so it loses nothing against the pair table. Both byte counts stay in the
 * result, while the arrays of the larger table are cleared or replaced.
 */
#include "writers/kern_table.h"

#include <algorithm>
#include <map>
#include <string>


namespace glyphsmith {

namespace {

constexpr int32_t kFineScale = 16;     // values in sixteenths of a pixel: up to 8 pixels either way
constexpr int32_t kCoarseScale = 256;  // values in whole pixels
constexpr size_t kLargestClassCount = 255;
constexpr size_t kLargestNarrowId = 255;

// The code must be in `letters`: for an absent one lower_bound would yield the id of the next
// greater letter. In {65, 86, 87} the code 86 sits at index 1 and gets id 2.
size_t idOf(const std::vector<uint32_t>& letters, uint32_t code) {
    return static_cast<size_t>(std::lower_bound(letters.begin(), letters.end(), code) - letters.begin()) + 1;
}

// Groups the rows of `matrix` (rows x columns, row 0 unused) that hold the
// same values; a row of zeros gets class 0. Returns the class of each row
// and, in `firstRows`, one row of each class in class order.
std::vector<uint8_t> classesOfRows(const std::vector<std::vector<int8_t>>& matrix, std::vector<size_t>& firstRows,
                                   bool& fits) {
    std::map<std::vector<int8_t>, size_t> classOf;
    std::vector<uint8_t> classes(matrix.size(), 0);
    for (size_t row = 1; row < matrix.size(); ++row) {
        const std::vector<int8_t>& values = matrix[row];
        if (std::all_of(values.begin(), values.end(), [](int8_t v) { return v == 0; })) continue;
        // An equal row finds the entry already there and shares its class; a new one takes the
        // next number, so classes run from 1 without gaps.
        auto [at, added] = classOf.emplace(values, classOf.size() + 1);
        if (added) firstRows.push_back(row);
        // Tested before the cast below, since class 256 would wrap to 0 and read as no kerning.
        if (at->second > kLargestClassCount) {
            fits = false;
            return {};
        }
        classes[row] = static_cast<uint8_t>(at->second);
    }
    return classes;
}

std::vector<std::vector<int8_t>> transposed(const std::vector<std::vector<int8_t>>& matrix) {
    std::vector<std::vector<int8_t>> out(matrix.size(), std::vector<int8_t>(matrix.size(), 0));
    for (size_t i = 0; i < matrix.size(); ++i)
        for (size_t j = 0; j < matrix.size(); ++j) out[j][i] = matrix[i][j];
    return out;
}

// Fills the class table of `table` from the id matrix (left id x right id);
// classTableBytes stays 0 when a side needs more than 255 classes.
void buildClasses(const std::vector<std::vector<int8_t>>& byId, KernTable& table) {
    bool fits = true;
    std::vector<size_t> leftRows, rightRows;
    std::vector<uint8_t> left = classesOfRows(byId, leftRows, fits);
    std::vector<uint8_t> right = fits ? classesOfRows(transposed(byId), rightRows, fits) : std::vector<uint8_t>();
    if (!fits) return;
    // Stored only once both sides fit, so a failure leaves the table as it was.
    table.leftClass = std::move(left);
    table.rightClass = std::move(right);
    table.leftClasses = static_cast<int32_t>(leftRows.size());
    table.rightClasses = static_cast<int32_t>(rightRows.size());
    // One byte per cell plus one per id in each map, index 0 included: 3 letters with 2 left and 1
    // right classes take 2 + 4 + 4 = 10.
    table.classTableBytes = leftRows.size() * rightRows.size() + table.leftClass.size() + table.rightClass.size();
}

// Several letter pairs write the same cell, but members of a class have equal rows or columns, so
// they agree. With 4 right classes, left class 2 and right class 3 land at 1 * 4 + 2 = 6.
std::vector<int8_t> classValues(const std::vector<std::vector<int8_t>>& byId, const KernTable& table) {
    std::vector<int8_t> values(static_cast<size_t>(table.leftClasses * table.rightClasses), 0);
    for (size_t l = 1; l < byId.size(); ++l)
        for (size_t r = 1; r < byId.size(); ++r)
            if (table.leftClass[l] != 0 && table.rightClass[r] != 0)
                values[static_cast<size_t>((table.leftClass[l] - 1) * table.rightClasses + table.rightClass[r] - 1)] =
                    byId[l][r];
    return values;
}

}  // namespace

// Inverts the reading rule, in which v stands for v * scale / 256 pixels: -3 pixels become -48 at
// scale 16 and stay -3 at scale 256. The clamp caps what 8 bits cannot hold.
int8_t storedKernValue(int32_t pixels, int32_t scale) {
    int32_t value = pixels * 256 / scale;
    return static_cast<int8_t>(std::clamp(value, -128, 127));
}

KernTable kernTableFor(const std::vector<KernPair>& pairs) {
    KernTable table;
    for (const KernPair& pair : pairs) {
        table.letters.push_back(pair.left);
        table.letters.push_back(pair.right);
    }
    std::sort(table.letters.begin(), table.letters.end());
    table.letters.erase(std::unique(table.letters.begin(), table.letters.end()), table.letters.end());
    if (table.letters.empty()) return table;
    // 7 * 16 = 112 and -8 * 16 = -128 fit in an int8_t, but 8 * 16 = 128 does not. A single pair
    // outside the range makes the whole font coarse.
    bool fine = std::all_of(pairs.begin(), pairs.end(), [](const KernPair& p) { return p.pixels >= -8 && p.pixels <= 7; });
    table.scale = fine ? kFineScale : kCoarseScale;
    table.wideIds = table.letters.size() > kLargestNarrowId;

    // Letter combinations without a pair stay 0, and so do row and column 0, which belong to no
    // letter.
    std::vector<std::vector<int8_t>> byId(table.letters.size() + 1, std::vector<int8_t>(table.letters.size() + 1, 0));
    for (const KernPair& pair : pairs) {
        size_t left = idOf(table.letters, pair.left), right = idOf(table.letters, pair.right);
        int8_t value = storedKernValue(pair.pixels, table.scale);
        byId[left][right] = value;
        table.pairIds.push_back(static_cast<uint16_t>(left));
        table.pairIds.push_back(static_cast<uint16_t>(right));
        table.values.push_back(value);
    }
    table.pairTableBytes = pairs.size() * ((table.wideIds ? 4 : 2) + 1);
    buildClasses(byId, table);
    // A count of 0 means there is no class table, not a free one; on a tie the pair table stays.
    table.classes = table.classTableBytes != 0 && table.classTableBytes < table.pairTableBytes;
    if (table.classes) {
        table.values = classValues(byId, table);
        table.pairIds.clear();
    } else {
        table.leftClass.clear();
        table.rightClass.clear();
    }
    return table;
}

}  // namespace glyphsmith
