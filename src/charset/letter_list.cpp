/*
 * Builds the list of codes to convert by merging the tallied text, symbols, built-in and standard
 * sets and ranges into one tally. The sources share a code set and a letter count, so a repeated
 * letter is listed once but counted each time. The text is judged first, then the symbols; if
 * either is malformed, the function returns early with the error details and no codes.
 */
#include "charset/letter_list.h"

#include <algorithm>

#include "charset/builtin_sets.h"

namespace glyphsmith {

namespace {

// Adds a whole UTF-8 text to the tally; false when it is malformed. A
// byte-order mark here is a letter: these texts come from the command line.
bool addText(LetterTally& tally, LetterList& list, std::string_view text) {
    // Gathered apart and merged only once the whole text proves valid, so a malformed one leaves
    // the tally as it was.
    CodeSet seen;
    int64_t letters = 0;
    Utf8Stream stream;
    stream.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), [&](uint32_t code) {
        seen.set(code);
        ++letters;
    });
    stream.finish();
    if (!stream.valid) {
        list.errorOffset = stream.errorOffset;
        return false;
    }
    tally.seen.merge(seen);
    tally.letters += letters;
    return true;
}

void addRanges(LetterTally& tally, const std::vector<CodeRange>& ranges) {
    for (const CodeRange& range : ranges) {
        for (uint32_t code = range.first; code <= range.last; ++code) tally.seen.set(code);
        // Both ends belong to the range: 0x41..0x43 adds 3, even when the set already holds some
        // of them.
        tally.letters += range.last - range.first + 1;
    }
}

// Control codes (below 32) are counted as input letters but never converted.
std::vector<uint32_t> listFrom(const CodeSet& seen) {
    std::vector<uint32_t> codes;
    codes.reserve(seen.count());
    seen.forEach(32, [&codes](uint32_t code) { codes.push_back(code); });
    return codes;
}

}  // namespace

LetterList buildLetterList(const LetterTally& text, const LetterSources& sources) {
    LetterList list;
    LetterTally tally = text;
    tally.finish();
    // Asked before validity, because such a text can pass as UTF-8: the bytes 41 00 decode as A
    // and a zero byte.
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
    addRanges(tally, sources.ranges);
    list.inputLetters = tally.letters;
    list.codes = listFrom(tally.seen);
    for (uint32_t code = 0; code < 32; ++code) list.droppedControls += tally.seen.test(code) ? 1 : 0;
    return list;
}

}  // namespace glyphsmith
