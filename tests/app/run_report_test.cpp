// The warning and error lines the driver prints from what the letter list
// and the walk report saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reporter.h"
#include "app/run_report.h"

using namespace glyphsmith;

namespace {

// The file name holds a real newline on purpose: the expected texts show it as a backslash and an
// n, so an odd name can't split the report into two lines.
std::string decodingProblems(const LetterList& list) {
    testing::internal::CaptureStderr();
    printDecodingProblems(list, "chars\n.txt");
    return testing::internal::GetCapturedStderr();
}

std::string walkWarnings(const WalkReport& report, const std::vector<std::string>& fonts, bool notes = true) {
    // The notes switch outlives the call, so it is set before the capture and put back to true
    // after it; otherwise a quiet case would also silence the notes that later tests expect.
    showNotes(notes);
    testing::internal::CaptureStderr();
    printWalkWarnings(report, fonts);
    std::string text = testing::internal::GetCapturedStderr();
    showNotes(true);
    return text;
}

// Needs the notes switched on, which walkWarnings restores whenever it has changed them.
std::string countsNote(const LetterList& list) {
    testing::internal::CaptureStderr();
    printCountsNote(list);
    return testing::internal::GetCapturedStderr();
}

LetterList listWith(bool malformed, bool inSymbols, uint64_t offset, uint64_t line = 1,
                     TextEncoding encoding = TextEncoding::Utf8) {
    LetterList list;
    list.errorLine = line;
    list.textEncoding = encoding;
    list.malformed = malformed;
    list.malformedSymbols = inSymbols;
    list.errorOffset = offset;
    return list;
}

const std::string kNotUtf8 = "glyphsmith: error: the character text chars\\n.txt is not valid UTF-8 at byte ";
const std::string kSaveAsUtf8 = "; save it as UTF-8 and run again\n";

// A list that isn't malformed prints nothing. The offset 5000000000 doesn't fit in 32 bits, so a
// narrowed count would show up here. The --symbols message gives the byte but neither a line nor
// the advice to save the file again.
TEST(RunReport, DecodingProblems) {
    struct Case {
        LetterList list;
        std::string text;
    } cases[] = {
        {listWith(false, false, 0), ""},
        {listWith(true, false, 2), kNotUtf8 + "2 (line 1)" + kSaveAsUtf8},
        {listWith(true, false, 5000000000ull, 70000000), kNotUtf8 + "5000000000 (line 70000000)" + kSaveAsUtf8},
        {listWith(true, false, 7, 2, TextEncoding::Utf16BE),
         "glyphsmith: error: the character text chars\\n.txt is not valid UTF-16 at byte 7 (line 2)" + kSaveAsUtf8},
        {listWith(true, true, 1), "glyphsmith: error: the --symbols text is not valid UTF-8 at byte 1\n"},
        {[] {
             LetterList list = listWith(true, false, 0);
             // The list is malformed too, yet the guess at UTF-16 replaces the message with the
             // byte offset: one line is printed, not both.
             list.looksUtf16 = list.looksUtf16BigEndian = true;
             return list;
         }(),
         "glyphsmith: error: the character text chars\\n.txt looks like UTF-16 (big-endian) without its byte-order mark; "
         "save it as UTF-8, or as UTF-16 with the mark (Notepad's \"Unicode\"), and run again\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodingProblems(c.list), c.text);
}

TEST(RunReport, NothingToSayAboutACleanWalk) {
    WalkReport report;
    report.letters = report.inked = 3;
    // One count per font, in the order of the font names; the first is the main font, which gets
    // no note for its own letters.
    report.lettersOfFont = {3};
    EXPECT_EQ(walkWarnings(report, {"main.ttf"}), "");
    EXPECT_EQ(unusableFontReason(report, {"main.ttf"}), "");
}

TEST(RunReport, MissingFailedAndBlankLetters) {
    WalkReport report;
    report.letters = 9;
    report.missing = 6;
    // Five codes are kept for six missing letters, so the printed list ends in "..."; where the
    // codes cover the whole count, as in the steps below, it doesn't.
    report.firstMissing = {'U', 'V', 'W', 'X', 'Y'};
    report.failed = 2;
    report.firstFailed = 'H';
    report.blank = 1;
    report.firstBlank = 'D';
    report.inked = 1;
    // The order is fixed as well: missing, then failed, then blank letters, each on its own line
    // and with the singular for a count of 1.
    EXPECT_EQ(walkWarnings(report, {"main.ttf"}),
              "glyphsmith: warning: the font has no glyph for 6 letters (U+0055, U+0056, U+0057, U+0058, U+0059, ...); "
              "they show its missing-glyph shape; --fallback FONT takes them from a font that has them\n"
              "glyphsmith: warning: 2 letters could not be rendered (the first is U+0048); they are written as empty glyphs\n"
              "glyphsmith: warning: 1 letter the font maps came out without a single pixel (the first is U+0044); its "
              "glyph data may be damaged\n");
    EXPECT_EQ(unusableFontReason(report, {"main.ttf"}), "") << "some letters came out";

    // The report is reused, so fields not set again keep their values: letters stays 9, while
    // failed and blank must be zeroed to silence their warnings. With a second font the wording
    // changes to "no font" and the --fallback advice goes.
    report.missing = 1;
    report.firstMissing = {0x4E2D};
    report.failed = 0;
    report.blank = 0;
    EXPECT_EQ(walkWarnings(report, {"main.ttf", "second.ttf"}),
              "glyphsmith: warning: no font has a glyph for 1 letter (U+4E2D); they show the main font's missing-glyph shape\n");

    // Control codes have no glyph in any font: --fallback would not help.
    report.missing = report.missingControls = 2;
    report.firstMissing = {0x7F, 0x80};
    EXPECT_EQ(walkWarnings(report, {"main.ttf"}),
              "glyphsmith: warning: the font has no glyph for 2 letters (U+007F, U+0080); they show its missing-glyph shape\n");
    // missingControls is still 2, so one of the 3 missing letters is no control code and a
    // fallback font could supply it: the advice returns.
    report.missing = 3;
    report.firstMissing = {0x7F, 0x80, 0x4E2D};
    EXPECT_EQ(walkWarnings(report, {"main.ttf"}),
              "glyphsmith: warning: the font has no glyph for 3 letters (U+007F, U+0080, U+4E2D); they show its "
              "missing-glyph shape; --fallback FONT takes them from a font that has them\n");
}

TEST(RunReport, FallbackFontsThatGaveLettersAreNoted) {
    WalkReport report;
    report.letters = report.inked = 5;
    // Matched by position with the names below: the main font gave 2 letters, unused.ttf none,
    // one.ttf 1 and two.ttf 2, which adds up to the 5 letters. Neither the main font nor a font
    // with a count of 0 gets a note.
    report.lettersOfFont = {2, 0, 1, 2};
    EXPECT_EQ(walkWarnings(report, {"main.ttf", "unused.ttf", "one.ttf", "two.ttf"}),
              "glyphsmith: note: 1 letter taken from the fallback font one.ttf\n"
              "glyphsmith: note: 2 letters taken from the fallback font two.ttf\n");
    EXPECT_EQ(walkWarnings(report, {"main.ttf", "unused.ttf", "one.ttf", "two.ttf"}, false), "") << "--quiet";
}

// A font without any of the letters would write a font of missing-glyph boxes:
// the run fails with one line, and the warning that would count them is left out.
TEST(RunReport, NoFontHasAnyOfTheLetters) {
    WalkReport report;
    // Refusal needs missing to equal letters; a single letter found is enough to go on, as the
    // last step shows.
    report.letters = report.missing = 6763;
    report.firstMissing = {0x4E00, 0x4E01, 0x4E03, 0x4E07, 0x4E08};
    EXPECT_EQ(unusableFontReason(report, {"fonts/DejaVuSans.ttf"}),
              "fonts/DejaVuSans.ttf has a glyph for none of the 6763 letters asked (U+4E00, U+4E01, U+4E03, U+4E07, "
              "U+4E08, ...); no output written: choose a font that has them, or add one with --fallback FONT");
    // With several fonts the reason names none of them, and the advice no longer offers
    // --fallback.
    EXPECT_EQ(unusableFontReason(report, {"a.ttf", "b.ttf"}),
              "none of the fonts has a glyph for any of the 6763 letters asked (U+4E00, U+4E01, U+4E03, U+4E07, "
              "U+4E08, ...); no output written: choose fonts that have them, or ask for letters they have");
    // The reason above already gives the count and the codes, so the warning would say the same
    // twice.
    EXPECT_EQ(walkWarnings(report, {"fonts/DejaVuSans.ttf"}), "");

    report.missing = 6762;  // one letter is there: a warning, and the run goes on
    EXPECT_EQ(unusableFontReason(report, {"fonts/DejaVuSans.ttf"}), "");
    EXPECT_NE(walkWarnings(report, {"fonts/DejaVuSans.ttf"}), "");
}

// Repeats are what remains of the input after the converted letters and the dropped controls: 72 -
// 55 - 2 = 15. In the last case 4 - 3 - 1 = 0, so only the control character is named, and with no
// difference at all there is no note.
TEST(RunReport, CountsNoteSaysWhyTheCountsDiffer) {
    struct Case {
        int64_t input;
        size_t converted;
        size_t controls;
        std::string note;
    } cases[] = {
        {95, 95, 0, ""},
        {72, 55, 2,
         "glyphsmith: note: input letterNum counts every letter read, final letterNum each letter converted once: "
         "15 repeats and 2 control characters (below U+0020) left out\n"},
        {3, 2, 0,
         "glyphsmith: note: input letterNum counts every letter read, final letterNum each letter converted once: "
         "1 repeat left out\n"},
        {4, 3, 1,
         "glyphsmith: note: input letterNum counts every letter read, final letterNum each letter converted once: "
         "1 control character (below U+0020) left out\n"},
    };
    for (const Case& c : cases) {
        LetterList list;
        list.inputLetters = c.input;
        // The codes are all the same letter because the note rests on how many there are, not on
        // their values.
        list.codes.assign(c.converted, 'A');
        list.droppedControls = c.controls;
        EXPECT_EQ(countsNote(list), c.note) << c.input;
    }
}

TEST(RunReport, AFontThatGaveNothingUsableIsRefused) {
    WalkReport failed;
    // All 3 letters failed, so the reason speaks of rendering; a mix of failed and blank letters
    // gets the pixel wording below.
    failed.letters = failed.failed = 3;
    EXPECT_EQ(unusableFontReason(failed, {"main.ttf"}),
              "the font could not render any of the 3 letters; its glyph data is damaged or of a kind FreeType cannot load");

    WalkReport blank;
    blank.letters = 4;
    // 3 blank and 1 failed make up all 4 letters, so none was inked and the font is refused though
    // neither count reaches 4 alone.
    blank.blank = 3;
    blank.failed = 1;
    EXPECT_EQ(unusableFontReason(blank, {"main.ttf"}),
              "the font drew not a single pixel for any of the 4 letters; its glyph data is damaged");

    // inked is not set here either, so a lack of inked letters isn't enough for a refusal: some
    // must be counted as missing, failed or blank.
    WalkReport onlySpaces;  // spaces are blank by nature and count as neither
    onlySpaces.letters = 2;
    EXPECT_EQ(unusableFontReason(onlySpaces, {"main.ttf"}), "");
}

}  // namespace
