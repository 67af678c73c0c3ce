/*
 * Words what a run has to say about its letters: decoding errors, the note on string sources,
 * warnings from the walk and the note on differing counts. These go out through reportLine, while
 * unusableFontReason returns its text for the caller to use. It shares the noFontHasAny test with
 * printWalkWarnings, so a run in which no font has a single letter is described by the reason
 * alone and not by a warning as well. Paths pass through shownText before they enter a line.
 */
#include "app/run_report.h"

#include <cstdio>

#include "app/reporter.h"
#include "app/shown_text.h"

namespace glyphsmith {

namespace {

// `codes` may be just the first few of `total`; the dots mark the rest. Codes 0x41 and 0x4E2D with
// a total of 5 give "U+0041, U+4E2D, ...".
std::string codeList(const std::vector<uint32_t>& codes, int32_t total) {
    std::string text;
    for (uint32_t code : codes) {
        char one[12];
        std::snprintf(one, sizeof one, "%sU+%04X", text.empty() ? "" : ", ", code);
        text += one;
    }
    if (total > static_cast<int32_t>(codes.size())) text += ", ...";
    return text;
}

const char* plural(int64_t count) { return count == 1 ? "" : "s"; }

// "; U+4E2D is first found in ui/main.c line 12" for the first missing letter
// an interface source gave, empty when none did.
std::string missingOrigin(const std::vector<uint32_t>& missing, const LetterOrigins& origins) {
    // The search covers just the codes handed in, in their order; one without a recorded origin is
    // skipped, so the letter named need not be the first missing one.
    for (uint32_t code : missing) {
        const LetterOrigin* origin = origins.of(code);
        if (!origin) continue;
        char text[64];
        std::snprintf(text, sizeof text, "; U+%04X is first found in ", code);
        return text + shownText(origins.files[origin->file]) + " line " + std::to_string(origin->line);
    }
    return {};
}

}  // namespace

void printDecodingProblems(const LetterList& list, const std::string& textPath) {
    // At most one message is printed, so the order decides. The --symbols case comes first because
    // its fault is not in the text file, and the UTF-16 guess comes before the plain malformed
    // case so that its more specific advice wins when both flags are set.
    if (list.malformed && list.malformedSymbols)
        reportLine(Level::Error, "the --symbols text is not valid UTF-8 at byte %llu",
                     static_cast<unsigned long long>(list.errorOffset));
    else if (list.looksUtf16)
        reportLine(Level::Error,
                     "the character text %s looks like UTF-16 (%s) without its byte-order mark; "
                     "save it as UTF-8, or as UTF-16 with the mark (Notepad's \"Unicode\"), and run again",
                     shownText(textPath).c_str(), list.looksUtf16BigEndian ? "big-endian" : "little-endian");
    else if (list.malformed)
        reportLine(Level::Error,
                     "the character text %s is not valid %s at byte %llu (line %llu); "
                     "save it as UTF-8 and run again",
                     shownText(textPath).c_str(), list.textEncoding == TextEncoding::Utf8 ? "UTF-8" : "UTF-16",
                     static_cast<unsigned long long>(list.errorOffset), static_cast<unsigned long long>(list.errorLine));
}

void printStringSourcesNote(const StringSourcesRead& strings) {
    size_t files = strings.origins.files.size();
    // Each part starts with its own "; ", so any of them can be absent and the line still reads
    // well. The text holds literal percent signs such as %d and must reach reportLine as an
    // argument, never as the format.
    std::string more;
    if (strings.passedOver > 0)
        more += "; passed over " + std::to_string(strings.passedOver) + " file" +
                plural(static_cast<int64_t>(strings.passedOver)) + " glyphsmith wrote";
    // The verb follows the count too: "1 printf conversion ... adds", but "2 printf conversions
    // ... add".
    if (strings.numberConversions > 0)
        more += "; " + std::to_string(strings.numberConversions) + " printf conversion" +
                plural(strings.numberConversions) + " (%d, %x, %f, ...) " +
                (strings.numberConversions == 1 ? "adds" : "add") + " the " +
                std::to_string(strings.conversionLetters) + " letters they can print";
    if (strings.textConversions > 0)
        more += "; " + std::to_string(strings.textConversions) + " %s or %c conversion" +
                plural(strings.textConversions) + (strings.textConversions == 1 ? " prints" : " print") +
                " what the code passes, the first in " +
                shownText(strings.firstTextConversion) + ": give those letters with --symbols or -i";
    reportLine(Level::Note, "--strings: %lld letter%s (%zu different) from %zu file%s%s",
                 static_cast<long long>(strings.letters), plural(strings.letters), strings.distinct, files,
                 plural(static_cast<int64_t>(files)), more.c_str());
}

// Without the first test a walk over zero letters would count as a failure, since 0 >= 0 holds.
bool noFontHasAny(const WalkReport& report) { return report.letters > 0 && report.missing >= report.letters; }

void printWalkWarnings(const WalkReport& report, const std::vector<std::string>& fontPaths,
                       const LetterOrigins& origins) {
    // Index 0 is the main font, which needs no note. The two lists are matched by index, and the
    // loop stops at the shorter one.
    for (size_t font = 1; font < report.lettersOfFont.size() && font < fontPaths.size(); ++font)
        if (report.lettersOfFont[font] > 0)
            reportLine(Level::Note, "%d letter%s taken from the fallback font %s",
                         report.lettersOfFont[font], plural(report.lettersOfFont[font]),
                         shownText(fontPaths[font]).c_str());
    // Stays silent when every letter is missing, because unusableFontReason reports that case.
    if (report.missing > 0 && !noFontHasAny(report))
        reportLine(Level::Warning, "%s for %d letter%s (%s); they show %s missing-glyph shape%s%s",
                     fontPaths.size() > 1 ? "no font has a glyph" : "the font has no glyph", report.missing,
                     plural(report.missing), codeList(report.firstMissing, report.missing).c_str(),
                     fontPaths.size() > 1 ? "the main font's" : "its",
                     fontPaths.size() > 1 || report.missing == report.missingControls
                         ? ""
                         : "; --fallback FONT takes them from a font that has them",
                     missingOrigin(report.firstMissing, origins).c_str());
    if (report.failed > 0)
        reportLine(Level::Warning,
                     "%d letter%s could not be rendered (the first is U+%04X); they are written as empty glyphs",
                     report.failed, plural(report.failed), report.firstFailed);
    if (report.blank > 0)
        reportLine(Level::Warning,
                     "%d letter%s the font maps came out without a single pixel (the first is U+%04X); its glyph data may be damaged",
                     report.blank, plural(report.blank), report.firstBlank);
}

std::string unusableFontReason(const WalkReport& report, const std::vector<std::string>& fontPaths) {
    std::string letters = std::to_string(report.letters);
    // The tests run from the widest cause to the narrowest, and the first match gives the reason.
    // The reasons name the number of letters asked, not the number that were missing.
    if (noFontHasAny(report)) {
        std::string asked = " letters asked (" + codeList(report.firstMissing, report.missing) + "); no output written: ";
        if (fontPaths.size() > 1)
            return "none of the fonts has a glyph for any of the " + letters + asked +
                   "choose fonts that have them, or ask for letters they have";
        // front() on an empty list would be undefined, so an empty path stands in for it.
        return shownText(fontPaths.empty() ? std::string() : fontPaths.front()) + " has a glyph for none of the " +
               letters + asked + "choose a font that has them, or add one with --fallback FONT";
    }
    // This also catches a mixture: with 10 letters, 3 blank, 7 failed and none inked, the reason
    // is the missing pixels, although not every letter failed.
    if (report.inked == 0 && report.blank > 0)
        return "the font drew not a single pixel for any of the " + letters + " letters; its glyph data is damaged";
    // Reached when no letter came out blank or some have ink; failed letters then explain the run
    // only if they cover every letter.
    if (report.failed > 0 && report.failed >= report.letters)
        return "the font could not render any of the " + letters +
               " letters; its glyph data is damaged or of a kind FreeType cannot load";
    return {};
}

void printCountsNote(const LetterList& list) {
    // Signed, so that the subtraction below cannot wrap as an unsigned size would.
    auto converted = static_cast<int64_t>(list.codes.size());
    if (list.inputLetters == converted) return;
    // What is neither converted nor a dropped control must be a repeat. With 10 letters read, 7
    // converted and 2 controls dropped, 1 is left, and the note ends in "1 repeat and 2 control
    // characters (below U+0020) left out".
    int64_t repeats = list.inputLetters - converted - static_cast<int64_t>(list.droppedControls);
    std::string why;
    if (repeats > 0) why = std::to_string(repeats) + (repeats == 1 ? " repeat" : " repeats");
    if (list.droppedControls > 0)
        why += (why.empty() ? "" : " and ") + std::to_string(list.droppedControls) + " control character" +
               plural(static_cast<int64_t>(list.droppedControls)) + " (below U+0020)";
    reportLine(Level::Note,
                 "input letterNum counts every letter read, final letterNum each letter "
                 "converted once: %s left out",
                 why.c_str());
}

}  // namespace glyphsmith
