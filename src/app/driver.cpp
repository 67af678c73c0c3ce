#include "app/driver.h"

#include <algorithm>
#include <csignal>
#include <limits>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/character_text.h"
#include "app/font_face_path.h"
#include "app/font_pictures.h"
#include "app/output_replacement.h"
#include "app/option_table.h"
#include "app/output_targets.h"
#include "app/params.h"
#include "app/pending_output.h"
#include "app/platform.h"
#include "app/progress_bar.h"
#include "app/reporter.h"
#include "app/shown_text.h"
#include "app/signal_cleanup.h"
#include "app/string_sources.h"
#include "app/standard_streams.h"
#include "app/run_report.h"
#include "app/usage_text.h"
#include "charset/letter_list.h"
#include "charset/standard_sets.h"
#include "render/font_faces.h"
#include "render/glyph_source.h"
#include "render/parallel_glyph_source.h"
#include "writers/c_names.h"
#include "writers/wide_codes.h"
#include "writers/font_writer.h"
#include "writers/glyph_text.h"
#include "writers/label_layout.h"
#include "writers/lvgl_rle.h"

namespace glyphsmith {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int32_t kMalformedTextCount = -2;  // the input count line of a text that is not UTF-8

void echoParams(const Params& p) {
    std::printf("param.bpp:%d\n", p.bpp);
    std::printf("param.size:%d\n", p.size);
    std::printf("param.outFileType:%d\n", static_cast<int>(p.form));
    std::printf("param.cLevel:%d\n", static_cast<int>(p.level));
    std::printf("param.ascii:%d\n", p.ascii ? 1 : 0);
    std::printf("param.zHanAll:%d\n", p.zHanAll ? 1 : 0);
    std::printf("param.zHanCom:%d\n", p.zHanCom ? 1 : 0);
    std::printf("param.outPath:%s\n", platform::forConsole(p.outPath).c_str());
    std::printf("param.outFileName:%s\n", platform::forConsole(p.outFileName).c_str());
    std::printf("param.fontFile:%s\n", platform::forConsole(p.fontFile).c_str());
    std::printf("param.inputFileName:%s\n", platform::forConsole(p.inputFileName).c_str());
}

bool isAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A name that is no C identifier is made one (factsOf); a name beyond ASCII
// becomes underscores no one would choose, so that one is a warning.
void reportObjectName(const Params& p, const std::string& identifier) {
    if (identifier == p.outFileName) return;
    if (!isAscii(p.outFileName))
        reportLine(Level::Warning,
                     "the font object is named %s (one _ for each byte of %s beyond ASCII); "
                     "to choose its name, give -o a name of ASCII letters, digits and _, such as -o %sfont_%d",
                     identifier.c_str(), shownText(p.outFileName).c_str(), shownText(p.outPath == "./" ? "" : p.outPath).c_str(),
                     static_cast<int>(p.size));
    else
        reportLine(Level::Note, "the font object is named %s, since %s is not a C identifier",
                     identifier.c_str(), shownText(p.outFileName).c_str());
}

int fail(const std::string& reason) {
    reportLine(Level::Error, "%s", shownText(reason).c_str());
    return kExitFailed;
}

// --header's NAME.h goes with the C forms; LVGL's binary font has no C file to declare.
bool writesHeader(const Params& p) { return p.header && p.form != OutputForm::LvglBinary; }

std::vector<std::string> targetsOf(const Params& p) {
    std::string base = p.outPath + p.outFileName;
    std::vector<std::string> targets;
    if (p.form == OutputForm::Array) targets = {base + ".c"};
    else if (p.form == OutputForm::LvglBinary) targets = {base + ".fnt"};
    else targets = {base + ".c", base + ".bin"};
    if (writesHeader(p)) targets.push_back(base + ".h");
    return targets;
}

std::vector<std::string> fontPathsOf(const Params& p) {
    std::vector<std::string> paths{p.fontFile};
    paths.insert(paths.end(), p.fallbackFonts.begin(), p.fallbackFonts.end());
    return paths;
}

// Everything that would make the run fail at its end is checked before any letter is rendered.
void checkTargets(const Params& p, const std::vector<std::string>& targets) {
    requireOutputDirectory(p.outPath);
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (targets[i] == targets[j]) throw std::runtime_error(targets[i] + " is named for two outputs of the run");
    for (const std::string& target : targets) {
        for (const std::string& font : fontPathsOf(p)) requireNotTheInput(target, splitFacePath(font).file, "font file");
        requireNotTheInput(target, p.inputFileName, "character text");
        requireReplaceable(target);
    }
}

// Closes every output, the one whose write failed first at the front, so
// the error names the file that ran out of room.
void closeOutputs(std::vector<PendingOutput*> outputs) {
    for (size_t i = 1; i < outputs.size(); ++i)
        if (outputs[i]->writeFailed() && !outputs[0]->writeFailed()) std::swap(outputs[0], outputs[i]);
    for (PendingOutput* output : outputs) output->startWriting();  // the disk writes them all at once
    for (PendingOutput* output : outputs) output->close();
}

const char kNoCharacters[] =
    "no characters to convert: the character text and the chosen sets hold no letter from U+0020 up; no output written";

FontFacts factsOf(const Params& p, const GlyphSource& source) {
    FontFacts facts;
    for (const auto& font : source.fonts) facts.fontNames.push_back(font->fontName());
    facts.objectName = cIdentifierFor(p.outFileName);
    facts.size = p.size;
    facts.bpp = p.bpp;
    facts.cacheEntries = p.cacheEntries;
    facts.compress = p.compress;
    facts.trim = p.trim;
    facts.readFunction = p.readFunction;
    facts.rowStride = p.rowStride;
    facts.bitmapAlign = p.bitmapAlign;
    facts.colourFormat = p.colourFormat;
    facts.marks = source.fonts.front()->marks();
    facts.lvFallback = p.lvFallback;
    if (p.metrics == Advance::FontAdvance) {
        FontLine line = source.fonts.front()->line();
        facts.lineBox.lowest = std::min(0, -line.descender);
        facts.lineBox.highest = std::max(0, line.ascender);
    }
    return facts;
}

// The main font's kerning between letters it gives itself: a letter a
// fallback gives kerns with none. Kerning without HarfBuzz installed is one
// warning; a HarfBuzz that is there but cannot be used fails the run.
std::vector<KernPair> kerningOf(const Params& p, const GlyphSource& source, const std::vector<uint32_t>& letters) {
    if (!p.kerning || p.metrics != Advance::FontAdvance) return {};
    Kerning kerning = source.fonts.front()->kerning(letters);
    if (kerning.failure)
        throw std::runtime_error(kerning.failure.why + "; --kerning none converts without kerning, nothing written");
    if (kerning.leftOut) reportLine(Level::Warning, "kerning left out: %s", kerning.leftOut.c_str());
    return kerning.pairs;
}

// What --stride and --align cost in flash: the zero bytes of the padded rows and between the glyphs
// (with --trim, beside the bitmaps without their empty edges).
void printPaddingNote(const Params& p, const WalkReport& report) {
    const int64_t bitmaps = report.keptBytes;
    double share = bitmaps > 0 ? static_cast<double>(report.storedBytes - bitmaps) / static_cast<double>(bitmaps) * 100.0 : 0.0;
    reportLine(Level::Note,
                 "--stride %d --align %d: glyph bitmaps %lld bytes, %lld with the padding (+%lld, %.1f%%)",
                 static_cast<int>(p.rowStride), static_cast<int>(p.bitmapAlign), static_cast<long long>(bitmaps),
                 static_cast<long long>(report.storedBytes), static_cast<long long>(report.storedBytes - bitmaps), share);
}

void printCompressionNote(const Params& p, const WalkReport& report) {
    if (p.form == OutputForm::LvglBinary && !lvglDecodesCompressed(p.bpp)) {
        reportLine(Level::Note, "--compress: LVGL decodes its compressed fonts at 2 and 4 bpp only; "
                             "the glyphs are stored plain");
        return;
    }
    double ratio = report.bitmapBytes > 0 ? static_cast<double>(report.storedBytes) / static_cast<double>(report.bitmapBytes) : 1.0;
    reportLine(Level::Note, "--compress: glyph bitmaps %lld bytes before, %lld bytes after (%.3f)",
                 static_cast<long long>(report.bitmapBytes), static_cast<long long>(report.storedBytes), ratio);
}

// A font file cut short while it was mapped read as zeros past its new end:
// the run ends as for a font that does not open, and no output is replaced.
int failIfFontCutShort(const Params& p, const GlyphSource& source) {
    std::vector<std::string> paths = fontPathsOf(p);
    for (size_t i = 0; i < source.fonts.size() && i < paths.size(); ++i) {
        if (!source.fonts[i]->fontCutShort()) continue;
        std::printf("can not open font file:%s\n", platform::forConsole(paths[i]).c_str());
        return fail("the font file " + paths[i] + " became shorter while it was read");
    }
    return kExitDone;
}

// The letters of the preview the font lacks, which LVGL draws as empty boxes.
void printPreviewNote(const std::vector<uint32_t>& missing) {
    if (missing.empty()) return;
    std::string named;
    for (size_t i = 0; i < missing.size() && i < 5; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", i == 0 ? "" : ", ", static_cast<unsigned>(missing[i]));
        named += code;
    }
    if (missing.size() > 5) named += ", ...";
    reportLine(Level::Note, "the font has no glyph for %llu letters of the preview (%s); it draws them as LVGL does, as an empty box",
               static_cast<unsigned long long>(missing.size()), named.c_str());
}

// Temporaries beside the pictures' targets, which the pictures write and
// close themselves; they are replaced with the font's own outputs.
std::vector<std::unique_ptr<PendingOutput>> pictureOutputsFor(const Params& p, FontPictures& pictures) {
    std::vector<std::unique_ptr<PendingOutput>> outputs;
    for (const std::string& target : pictureTargetsOf(p)) outputs.push_back(std::make_unique<PendingOutput>(target));
    if (pictures.preview) pictures.previewFile = outputs.front().get();
    if (pictures.sheet) pictures.sheetFile = outputs.back().get();
    return outputs;
}

// Ends the sheet where its caption waited for the written font's size; the run's exit status.
int finishPictures(const Params& p, FontPictures& pictures, const WalkReport& report, const FlashBytes& flash) {
    if (pictures.sheet && !pictures.sheetFinished) {
        if (Failure why = pictures.finishSheet(sheetCaption(p, report, flash))) return fail(p.sheetPath + ": " + why.why);
    }
    if (!p.quiet) printPreviewNote(pictures.missing);
    return kExitDone;
}

// What the colour glyphs take in flash, and beside what.
void printColourNote(const Params& p, const WalkReport& report) {
    const bool argb = p.colourFormat == ColourFormat::Argb8888;
    reportLine(Level::Note, "%d colour glyphs stored as %s: %lld bytes of pixels (%d a pixel), beside %lld bytes of the other glyph bitmaps",
               static_cast<int>(report.colourGlyphs), argb ? "ARGB8888" : "RGB565A8",
               static_cast<long long>(report.colourBytes), argb ? 4 : 3, static_cast<long long>(report.storedBytes));
}

// Said once when another run holds the lock on the outputs' name.
std::function<void(const std::string&)> waitingNote() {
    return [](const std::string& lockPath) {
        reportLine(Level::Note, "waiting for another run writing the same pair, which holds %s", shownText(lockPath).c_str());
    };
}

// What a worker makes of each glyph it rendered: the stored bitmap, and the
// C form's text of it, so that the writer's thread only appends that text.
StoragePrepare preparedOnWorkers(const FontForm& form, const FontFacts& facts) {
    const BitmapLayout layout = form.layout(facts);
    StoragePrepare storage = storagePrepareFor(layout);
    if (!form.textsAhead) return storage;
    return [storage, layout](const Glyph& glyph, StoredBitmap& stored) {
        if (storage) storage(glyph, stored);
        makeGlyphText(layout, glyph, stored);
    };
}

// Renders and writes the outputs; they replace the old ones together, only
// after all of them were written and closed without error.
int writeOutputs(const Params& p, const std::vector<uint32_t>& letters, GlyphSource& source,
                 const LetterOrigins& origins) {
    std::vector<std::string> targets = targetsOf(p);
    FontFacts facts = factsOf(p, source);
    reportObjectName(p, facts.objectName);
    facts.kerning = kerningOf(p, source, letters);
    const FontForm& form = fontFormFor(p.form, p.level);
    GlyphStream glyphs = [&source](uint32_t code, Glyph& glyph, StoredBitmap&) {
        source.render(code, glyph);
        return Failure();
    };
    // With -j other than 1 the letters are rendered ahead on worker threads,
    // their stored bitmaps too, and a C form's texts of them; the model takes them in order.
    std::unique_ptr<ParallelGlyphSource<StoredBitmap>> parallel;
    if (int32_t workers = workersFor(p.jobs, letters.size()); workers > 1) {
        parallel = std::make_unique<ParallelGlyphSource<StoredBitmap>>(source, letters, workers,
                                                                       preparedOnWorkers(form, facts), form.textsAhead);
        if (parallel->workers() > 0)
            glyphs = [&parallel](uint32_t code, Glyph& glyph, StoredBitmap& stored) {
                return parallel->next(code, glyph, stored);
            };
        else
            parallel.reset();  // the system gave no thread at all: the letters are rendered here, as with -j 1
    }
    ProgressBar bar;
    bar.total = static_cast<int32_t>(letters.size());
    bar.shown = p.quiet                               ? ProgressShown::Hidden
                : platform::standardOutputIsTerminal() ? ProgressShown::Redrawn
                                                       : ProgressShown::FinalLine;
    WalkProgress progress{[&bar](int32_t step, const char* label) { bar.update(step, label); },
                          [&bar] { bar.finish(); }};
    // The pictures read the font's model once it is stored.
    FontPictures pictures;
    preparePictures(p, pictures);
    ModelReader readPictures;
    std::vector<std::unique_ptr<PendingOutput>> pictureOutputs;
    if (pictures.wanted()) {
        readPictures.read = [&pictures](const FontModel& model) { return pictures.draw(model); };
        readPictures.alongside = p.jobs != 1;
        pictureOutputs = pictureOutputsFor(p, pictures);
    }

    PendingOutput cOutput(targets[0]);
    std::unique_ptr<PendingOutput> binOutput, headerOutput;
    std::vector<PendingOutput*> outputs{&cOutput};
    FontFiles files;
    files.main = cOutput.stream;
    if (p.form == OutputForm::External) {
        binOutput = std::make_unique<PendingOutput>(targets[1]);
        outputs.push_back(binOutput.get());
        files.bin = binOutput->stream;
    }
    if (writesHeader(p)) {
        headerOutput = std::make_unique<PendingOutput>(targets.back());
        outputs.push_back(headerOutput.get());
        files.header = headerOutput->stream;
    }
    // What the form writes during the walk goes on to the disk meanwhile.
    files.written = [&outputs](std::FILE* file) {
        for (PendingOutput* output : outputs)
            if (output->stream == file) output->syncMeanwhile();
    };
    // While the pictures are drawn the font's files go on to the disk, the
    // sheet's caption taking the size of the written file first.
    bool closedEarly = false;
    FlashBytes fileBytes;
    if (readPictures.alongside)
        readPictures.serialised = [&] {
            if (pictures.sheet && p.form != OutputForm::Array)
                fileBytes = flashBytesOf(p, WalkReport(), facts.kerning, binOutput ? binOutput->stream : cOutput.stream, false);
            closeOutputs(outputs);
            closedEarly = true;
        };
    WalkReport report = writeFont(form, files, facts, letters, glyphs, progress, readPictures);
    parallel.reset();  // every worker stopped, also when the writer gave up early
    if (int status = failIfFontCutShort(p, source); status != kExitDone) return status;
    if (!report.failure.empty()) return fail(report.failure);
    if (p.compress) printCompressionNote(p, report);
    if (report.colourGlyphs > 0) printColourNote(p, report);
    if (p.rowStride > 1 || p.bitmapAlign > 1) printPaddingNote(p, report);
    printWalkWarnings(report, fontPathsOf(p), origins);
    std::string unusable = unusableFontReason(report, fontPathsOf(p));
    if (!unusable.empty()) return fail(unusable);
    if (pictures.wanted()) {
        FlashBytes flash = closedEarly && p.form != OutputForm::Array
                               ? fileBytes
                               : flashBytesOf(p, report, facts.kerning, binOutput ? binOutput->stream : cOutput.stream,
                                              needsWideCodes(letters));
        if (int status = finishPictures(p, pictures, report, flash); status != kExitDone) return status;
    }
    if (!closedEarly) closeOutputs(outputs);
    for (const auto& picture : pictureOutputs) outputs.push_back(picture.get());  // closed already
    replaceOutputs(outputs, p.outPath + p.outFileName, waitingNote());
    return kExitDone;
}

// Every font opened once at the run's size; a font that does not open is
// named on standard output, the fallbacks as -t.
// A collection named without #N: face 0 is taken, which may not be the script the user meant.
void noteFirstFaceTaken(const std::string& path, const FontRenderer& renderer) {
    reportLine(Level::Note,
                 "%s holds %lld faces and face 0, %s, is taken; FONT#N takes face N, --faces FONT lists them",
                 shownText(path).c_str(), static_cast<long long>(renderer.faceCount()),
                 shownText(renderer.faceTitle()).c_str());
}

int openAllFonts(const Params& p, GlyphSource& source) {
    for (const std::string& path : fontPathsOf(p)) {
        FontFacePath named = splitFacePath(path);
        auto renderer = std::make_unique<FontRenderer>(named.file, static_cast<uint32_t>(p.size), p.bpp,
                                                       FaceLoad{named.face, p.hinting});
        switch (renderer->failedStep()) {
            case FontStep::Ready: break;
            case FontStep::FindFile:  // the line below says all there is to say
            case FontStep::OpenFile:
                std::printf("can not open font file:%s\n", platform::forConsole(path).c_str());
                if (renderer->failedStep() == FontStep::FindFile) return kExitFailed;
                return fail(renderer->failure().why);
            case FontStep::TakeFace: return fail(renderer->failure().why);
            case FontStep::SetSize:
                return fail(path == p.fontFile ? renderer->failure().why
                                               : "the fallback font " + path + ": " + renderer->failure().why);
        }
        if (!named.face && renderer->faceCount() > 1 && !p.quiet) noteFirstFaceTaken(path, *renderer);
        source.fonts.push_back(std::move(renderer));
    }
    source.advance = p.metrics;
    return kExitDone;
}

LetterSources sourcesOf(const Params& p) {
    LetterSources sources;
    sources.ascii = p.ascii;
    sources.commonHan = p.zHanCom;
    sources.allHan = p.zHanAll;
    sources.ranges = p.codeRanges;
    sources.symbols = p.symbols;
    sources.sets = p.standardSets;
    return sources;
}

int32_t countLine(int64_t letters) {
    return static_cast<int32_t>(std::min<int64_t>(letters, std::numeric_limits<int32_t>::max()));
}

int convert(const Params& p, const TextFile& textFile) {
    LetterTally text = readCharacterText(p.inputFileName, textFile);
    StringSourcesRead strings = readStringSources(p.stringSources, targetsOf(p), text);
    if (!p.stringSources.empty()) printStringSourcesNote(strings);
    GlyphSource source;
    if (int status = openAllFonts(p, source); status != kExitDone) return status;
    std::vector<std::string> targets = targetsOf(p);
    for (const std::string& picture : pictureTargetsOf(p)) targets.push_back(picture);
    checkTargets(p, targets);
    // A replacement of these outputs that a kill or a power cut cut short is finished first.
    settleInterruptedReplacement(p.outPath + p.outFileName, waitingNote());
    if (!p.previewPath.empty() && layOutLabel(PreviewFont{}, p.previewText).malformed)
        return fail("--preview-text is not UTF-8 text");

    LetterList list = buildLetterList(text, sourcesOf(p));
    printDecodingProblems(list, p.inputFileName);
    if (!p.quiet)
        std::printf("input letterNum:%d\n", list.malformed ? kMalformedTextCount : countLine(list.inputLetters));
    // Malformed text has been reported already; a second line would only mislead.
    if (list.malformed) return kExitFailed;
    if (list.inputLetters < 1) return fail(kNoCharacters);
    if (!p.quiet) std::printf("final letterNum:%d\n", static_cast<int>(list.codes.size()));
    std::fflush(stdout);
    if (list.codes.empty()) return fail(kNoCharacters);
    printCountsNote(list);
    return writeOutputs(p, list.codes, source, strings.origins);
}

// -i names a file that can be opened, kept open for the reading; the param
// error line when it cannot.
bool inputReadable(const Params& p, TextFile& textFile) {
    if (p.inputFileName.empty()) return true;
    openCharacterText(p.inputFileName, textFile);
    if (textFile.fd >= 0) return true;
    std::printf("param error: Can not open input file \"%s\"\n", platform::forConsole(p.inputFileName).c_str());
    return false;
}

void printParamWarnings(const std::vector<ParamWarning>& warnings) {
    for (const ParamWarning& warning : warnings) reportLine(Level::Warning, "%s", paramWarningText(warning).c_str());
}

// --faces: one line per face of the font file on standard output.
int printFaces(const std::string& fontPath) {
    FaceList list = listFaces(fontPath);
    if (!list.failure.empty()) return fail(list.failure);
    for (const FaceSummary& face : list.faces)
        std::printf("#%lld %s, %s, %lld glyphs\n", static_cast<long long>(face.index), shownText(face.family).c_str(),
                    shownText(face.style).c_str(), static_cast<long long>(face.glyphs));
    return kExitDone;
}

// --sets: one line per set --set takes on standard output.
int printSets() {
    for (const StandardSet& set : standardSets()) {
        StandardSetSize size = standardSetSize(set);
        std::string above = size.aboveBmp == 0 ? "" : " (" + std::to_string(size.aboveBmp) + " above U+FFFF)";
        std::printf("%-15.*s %6zu letters%s: %.*s; from %.*s\n", static_cast<int>(set.name.size()), set.name.data(),
                    size.letters, above.c_str(), static_cast<int>(set.letters.size()), set.letters.data(),
                    static_cast<int>(set.source.size()), set.source.data());
    }
    return kExitDone;
}

// The fixed line scripts match, then one line with the value seen and what to write instead.
int paramError(int32_t code, const std::string& badItem, const std::string& detail) {
    std::printf("param error: %s%s\n", paramErrorMessage(code), platform::forConsole(badItem).c_str());
    if (!detail.empty()) reportLine(Level::Error, "%s", detail.c_str());
    return kExitUsage;
}

// -o ui_font_16.c would write ui_font_16.c.c and name the object ui_font_16_c.
void takeOffExtension(Params& p) {
    std::string given = p.outFileName;
    std::string extension = takeOffKnownExtension(p);
    if (extension.empty()) return;
    std::string written;
    for (const std::string& target : targetsOf(p)) written += (written.empty() ? "" : " and ") + shownText(target);
    reportLine(Level::Warning,
                 "-o takes the name without extension, so %s is taken off %s: "
                 "writing %s with the font object %s",
                 extension.c_str(), shownText(given).c_str(), written.c_str(), shownText(cIdentifierFor(p.outFileName)).c_str());
}

// Written without allocating anything, since memory is short.
int outOfMemory() {
    reportFixedLine(Level::Error, "out of memory: the system refused this run more memory; no output written");
    return kExitFailed;
}

int runWithArguments(int argc, char** argv) {
    // Closed console descriptors would otherwise be taken by the outputs.
    if (!openMissingStandardStreams()) return kExitFailed;
    // A file-size limit must fail a write, not kill the run before it can clean up.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    installSignalCleanup();
    if (argc == 1) {
        std::printf("Plese add \"-h\" param to show the help information\n");
        return kExitUsage;
    }
    ParseResult parsed = scanParams(argc, argv);
    if (parsed.help) {
        std::printf("%s\n", parsed.englishHelp ? usageTextEnglish().c_str() : usageTextForConsole().c_str());
        return kExitDone;
    }
    if (parsed.version) {
        std::printf("glyphsmith %s\n", GLYPHSMITH_VERSION);
        return kExitDone;
    }
    printParamWarnings(parsed.warnings);
    if (parsed.faces) return printFaces(parsed.facesFont);
    if (parsed.sets) return printSets();
    if (parsed.errorCode != 0)
        return paramError(parsed.errorCode, parsed.badItem,
                          parsed.errorDetail.empty() ? finishErrorDetail(parsed.errorCode, parsed.params) : parsed.errorDetail);
    Params* params = &parsed.params;
    TextFile textFile;
    bool readable = inputReadable(*params, textFile);
    if (int32_t code = finishParams(*params, readable); code != 0)
        return paramError(code, "", finishErrorDetail(code, *params));
    // The letters of a text that cannot be read would be missing from the font.
    if (!readable) return kExitFailed;
    takeOffExtension(*params);
    showNotes(!params->quiet);
    if (!params->quiet) echoParams(*params);
    try {
        return convert(*params, textFile);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace

// Memory can run out before the options are read as well as in the middle of the run.
int runConversion(int argc, char** argv) {
    try {
        // UTF-8 on every system; on Windows from the UTF-16 command line.
        std::vector<std::string> arguments = platform::commandLine(argc, argv);
        std::vector<char*> words;
        for (std::string& argument : arguments) words.push_back(&argument[0]);
        words.push_back(nullptr);
        return runWithArguments(static_cast<int>(arguments.size()), words.data());
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

}  // namespace glyphsmith
