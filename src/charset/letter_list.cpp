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

// Adds a whole UTF-8 text to the tally; false when it is malformed. A
// byte-order mark here is a letter: these texts come from the command line.
bool addText(LetterTally& tally, LetterList& list, std::string_view text) {
    std::bitset<65536> seen;
    int64_t letters = 0;
    Utf8Stream stream;
    stream.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), [&](uint16_t code) {
        seen.set(code);
        ++letters;
    });
    stream.finish();
    noteSkipped(list, stream.skippedCount, stream.firstSkipped);
    if (!stream.valid) {
        list.errorOffset = stream.errorOffset;
        return false;
    }
    tally.seen |= seen;
    tally.letters += letters;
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
    noteSkipped(list, tally.skippedCount, tally.firstSkipped);
    if (tally.stream.looksLikeUtf16WithoutMark(list.looksUtf16BigEndian)) {
        list.malformed = list.looksUtf16 = true;
        return list;
    }
    if (!tally.stream.valid) {
        list.malformed = true;
        list.errorOffset = tally.stream.errorOffset;
        list.errorLine = tally.stream.errorLine;
        list.textEncoding = tally.stream.encoding;
        return list;
    }
    if (!addText(tally, list, sources.symbols)) {
        list.malformed = list.malformedSymbols = true;
        return list;
    }
    if (sources.ascii) addText(tally, list, AsciiSetText);
    if (sources.commonHan) addText(tally, list, CommonHanText);
    else if (sources.allHan) addText(tally, list, AllHanText);
    for (const StandardSet* set : sources.sets)
        for (const std::string_view* part : set->parts)
            if (part) addText(tally, list, *part);
    addRanges(tally, list, sources.ranges);
    list.inputLetters = tally.letters;
    list.codes = listFrom(tally.seen);
    for (uint32_t code = 0; code < 32; ++code) list.droppedControls += tally.seen.test(code) ? 1 : 0;
    return list;
}

}  // namespace glyphsmith
