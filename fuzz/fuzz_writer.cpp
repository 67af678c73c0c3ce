// The whole conversion behind the command line: letter list, fonts and one of
// the four forms, on small real fonts, with the character text and the
// settings taken from the input, then the driver's report of the walk.
//
// Input: byte 0 bit 0 ASCII set, bits 1-2 depth (1, 2, 4, 8), bits 3-4 the
// writer (0 C array, 1 binary level 0, 2 binary level 1, 3 LVGL's binary
// font), bits 5-7 the font; byte 1 the size selector (9 + byte % 247); byte 2
// bits 0-2 a fallback font, bit 3 use it, bit 4 the fonts' own advances and
// line, bits 5-6 the descriptor cache (0, 1, 128 or 4096 entries), bit 7
// --compress; then the character text, of
// which the first kMaxText bytes are used. The Han sets are left out: one run
// over them takes seconds.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/run_report.h"
#include "charset/letter_list.h"
#include "fuzz_support.h"
#include "render/glyph_source.h"
#include "writers/font_writer.h"

using namespace glyphsmith;

#ifndef GS_FUZZ_FONT_DIR
#define GS_FUZZ_FONT_DIR "fonts"
#endif

namespace {

constexpr size_t kMaxText = 160;
constexpr int32_t kDepths[] = {1, 2, 4, 8};
constexpr int32_t kCacheEntries[] = {0, 1, 128, 4096};
const char* const kFonts[] = {"test.ttf", "dejavu.ttf", "wqy.ttf", "cff.otf",
                              "emoji.ttf", "tiny.bdf", "pair.ttc", "droid.ttf"};

std::string fontDir() {
    const char* dir = std::getenv("GLYPHSMITH_FUZZ_FONTS");
    return dir && *dir ? dir : GS_FUZZ_FONT_DIR;
}

std::string fontPath(size_t index) { return fontDir() + "/" + kFonts[index % 8]; }

// A seekable scratch file for the binary output, emptied for every input.
struct ScratchStream {
    MemoryFile memory;
    std::FILE* stream = nullptr;

    ScratchStream() {
        stream = fdopen(dup(memory.fd), "w+b");
        if (!stream) std::abort();
    }
    ~ScratchStream() { std::fclose(stream); }
    ScratchStream(const ScratchStream&) = delete;
    ScratchStream& operator=(const ScratchStream&) = delete;

    std::FILE* empty() {
        std::fflush(stream);
        if (ftruncate(memory.fd, 0) != 0) std::abort();
        std::rewind(stream);
        return stream;
    }
};

// What the walk reports must add up, whether the writer finished or stopped.
void checkReport(const WalkReport& report, const std::vector<uint32_t>& letters, size_t fonts, const LineBox& start) {
    FUZZ_CHECK(report.letters == static_cast<int32_t>(letters.size()));
    int64_t fromFonts = 0;
    for (int32_t count : report.lettersOfFont) fromFonts += count;
    FUZZ_CHECK(report.lettersOfFont.size() <= fonts);
    const int64_t walked = fromFonts + report.failed;
    if (report.failure.empty()) FUZZ_CHECK(walked == report.letters);
    else FUZZ_CHECK(walked >= 1 && walked <= report.letters && report.failure.why.find('\n') == std::string::npos);
    FUZZ_CHECK(report.missing <= walked);
    FUZZ_CHECK(report.firstMissing.size() == static_cast<size_t>(std::min(report.missing, 5)));
    FUZZ_CHECK(report.inked + report.blank <= fromFonts);
    if (report.failed > 0)
        FUZZ_CHECK(std::find(letters.begin(), letters.end(), report.firstFailed) != letters.end());
    // The line box only grows from where the walk started.
    FUZZ_CHECK(report.lineBox.lowest <= start.lowest && report.lineBox.highest >= start.highest);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    for (size_t i = 0; i < 8; ++i) {
        FontRenderer probe(fontPath(i), 16, 4);
        if (probe.failedStep() == FontStep::FindFile || probe.failedStep() == FontStep::OpenFile) {
            std::fprintf(fuzzReportStream(), "fuzz_writer: cannot open %s (run make_seeds.py, or set "
                         "GLYPHSMITH_FUZZ_FONTS to its fonts directory)\n", fontPath(i).c_str());
            std::exit(2);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* cFile = std::fopen("/dev/null", "w");
    static ScratchStream binFile;
    if (size < 3) return 0;
    const uint8_t flags = data[0], extra = data[2];
    const uint32_t pixels = 9u + data[1] % 247u;
    const int32_t bpp = kDepths[(flags >> 1) & 3];
    std::string text(reinterpret_cast<const char*>(data + 3), std::min(size - 3, kMaxText));

    GlyphSource source;
    std::vector<std::string> paths{fontPath(flags >> 5)};
    if (extra & 8) paths.push_back(fontPath(extra & 7));
    for (const std::string& path : paths) {
        auto renderer = std::make_unique<FontRenderer>(path, pixels, bpp);
        FUZZ_CHECK(renderer->ready() || renderer->failedStep() == FontStep::SetSize);
        if (!renderer->ready()) return 0;  // a bitmap font without this size, which the driver refuses
        source.fonts.push_back(std::move(renderer));
    }
    const bool fontMetrics = extra & 16;
    source.advance = fontMetrics ? Advance::FontAdvance : Advance::BearingPlusWidth;

    LetterTally tally;
    tally.add(text.data(), text.size());
    LetterSources sources;
    sources.ascii = flags & 1;
    LetterList list = buildLetterList(tally, sources);
    if (list.malformed || list.codes.empty()) return 0;  // the driver stops before any writer

    FontFacts facts;
    for (const auto& font : source.fonts) facts.fontNames.push_back(font->fontName());
    facts.objectName = "fuzzFont";
    facts.size = static_cast<int32_t>(pixels);
    facts.bpp = bpp;
    facts.cacheEntries = kCacheEntries[(extra >> 5) & 3];
    facts.compress = extra & 128;
    if (fontMetrics) {
        FontLine line = source.fonts.front()->line();
        facts.lineBox.lowest = -line.descender;
        facts.lineBox.highest = line.ascender;
    }
    GlyphStream glyphs = [&source](uint32_t code, Glyph& glyph, StoredBitmap&) {
        source.render(code, glyph);
        return std::string();
    };

    const int writer = (flags >> 3) & 3;
    const OutputForm forms[] = {OutputForm::Array, OutputForm::External, OutputForm::External, OutputForm::LvglBinary};
    const FontForm& form = fontFormFor(forms[writer], writer == 2 ? BinLevel::Level1 : BinLevel::Level0);
    // The LVGL binary font goes where -b puts its .bin.
    const FontFiles files = writer == 3 ? FontFiles{binFile.empty(), nullptr} : FontFiles{cFile, binFile.empty()};
    WalkReport report = writeFont(form, files, facts, list.codes, glyphs, WalkProgress{});
    checkReport(report, list.codes, source.fonts.size(), facts.lineBox);
    if (report.failure.empty()) {
        printWalkWarnings(report, paths);
        (void)unusableFontReason(report, paths);
    }
    return 0;
}
