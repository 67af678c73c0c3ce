#include "charset/letter_list.h"

#include <algorithm>

#include "charset/builtin_sets.h"

namespace glyphsmith {

namespace {

void noteSkipped(LetterList& list, size_t count, uint32_t first) {
    if (count == 0) return;
    if (list.skippedCount == 0 || first < list.firstSkipped) list.firstSkipped = first;
    list.skippedCount += count;
}

// Adds a whole UTF-8 text to the tally; false when it is malformed.
bool addText(LetterTally& tally, LetterList& list, std::string_view text) {
    LetterTally part;
    part.add(text.data(), text.size());
    part.finish();
    noteSkipped(list, part.stream.skippedCount, part.stream.firstSkipped);
    if (!part.stream.valid) {
        list.errorOffset = part.stream.errorOffset;
        return false;
    }
    tally.seen |= part.seen;
    tally.letters += part.letters;
    return true;
}

void addRanges(LetterTally& tally, LetterList& list, const std::vector<CodeRange>& ranges) {
    for (const CodeRange& range : ranges) {
        uint32_t lastInBmp = std::min<uint32_t>(range.last, 0xFFFF);
        for (uint32_t code = range.first; code <= lastInBmp; ++code) tally.seen.set(code);
        if (range.first <= lastInBmp) tally.letters += lastInBmp - range.first + 1;
        uint32_t firstBeyond = std::max<uint32_t>(range.first, 0x10000);
        if (range.last >= firstBeyond) noteSkipped(list, range.last - firstBeyond + 1, firstBeyond);
    }
}

// Control codes (below 32) are counted as input letters but never converted.
std::vector<uint16_t> listFrom(const std::bitset<65536>& seen) {
    std::vector<uint16_t> codes;
    codes.reserve(seen.count());
    for (uint32_t code = 32; code < seen.size(); ++code)
        if (seen.test(code)) codes.push_back(static_cast<uint16_t>(code));
    return codes;
}

}  // namespace

LetterList buildLetterList(const LetterTally& text, const LetterSources& sources) {
    LetterList list;
    LetterTally tally = text;
    tally.finish();
    noteSkipped(list, tally.stream.skippedCount, tally.stream.firstSkipped);
    if (!tally.stream.valid) {
        list.malformed = true;
        list.errorOffset = tally.stream.errorOffset;
        return list;
    }
    if (!addText(tally, list, sources.symbols)) {
        list.malformed = list.malformedSymbols = true;
        return list;
    }
    if (sources.ascii) addText(tally, list, AsciiSetText);
    if (sources.commonHan) addText(tally, list, CommonHanText);
    else if (sources.allHan) addText(tally, list, AllHanText);
    addRanges(tally, list, sources.ranges);
    list.inputLetters = tally.letters;
    list.codes = listFrom(tally.seen);
    return list;
}

}  // namespace glyphsmith
