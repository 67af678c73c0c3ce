#include "app/driver.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/character_text.h"
#include "app/output_replacement.h"
#include "app/output_targets.h"
#include "app/params.h"
#include "app/pending_output.h"
#include "app/shown_text.h"
#include "app/signal_cleanup.h"
#include "app/standard_streams.h"
#include "charset/letter_list.h"
#include "render/font_renderer.h"
#include "writers/array_font_writer.h"
#include "writers/bin_font_writer.h"
#include "writers/c_names.h"

namespace glyphsmith {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void echoParams(const Params& p) {
    std::printf("param.bpp:%d\n", p.bpp);
    std::printf("param.size:%d\n", p.size);
    std::printf("param.outFileType:%d\n", p.outFileType);
    std::printf("param.cLevel:%d\n", p.cLevel);
    std::printf("param.ascii:%d\n", p.ascii ? 1 : 0);
    std::printf("param.zHanAll:%d\n", p.zHanAll ? 1 : 0);
    std::printf("param.zHanCom:%d\n", p.zHanCom ? 1 : 0);
    std::printf("param.outPath:%s\n", p.outPath.c_str());
    std::printf("param.outFileName:%s\n", p.outFileName.c_str());
    std::printf("param.fontFile:%s\n", p.fontFile.c_str());
    std::printf("param.inputFileName:%s\n", p.inputFileName.c_str());
}

uint16_t buildFlagsFor(const Params& p) {
    uint16_t flags = p.cLevel == 1 ? kLevel1Flag : kLevel0Flag;
    if (p.zHanAll) flags |= kAllHanFlag;
    if (p.zHanCom) flags |= kCommonHanFlag;
    if (p.ascii) flags |= kAsciiSetFlag;
    return flags;
}

std::string fontObjectName(const Params& p) {
    std::string identifier = cIdentifierFor(p.outFileName);
    if (identifier != p.outFileName)
        std::fprintf(stderr, "glyphsmith: note: the font object is named %s, since %s is not a C identifier\n",
                     identifier.c_str(), shownText(p.outFileName).c_str());
    return identifier;
}

int fail(const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "glyphsmith: error: %s\n", shownText(reason).c_str());
    return kExitFailed;
}

std::vector<std::string> targetsOf(const Params& p) {
    std::string base = p.outPath + p.outFileName;
    if (p.outFileType == 0) return {base + ".c"};
    return {base + ".c", base + ".bin"};
}

// Everything that would make the run fail at its end is checked before any letter is rendered.
void checkTargets(const Params& p, const std::vector<std::string>& targets) {
    requireOutputDirectory(p.outPath);
    for (const std::string& target : targets) {
        requireNotTheInput(target, p.fontFile, "font file");
        requireNotTheInput(target, p.inputFileName, "character text");
        requireReplaceable(target);
    }
}

// Closes every output, the one whose write failed first at the front, so
// the error names the file that ran out of room.
void closeOutputs(std::vector<PendingOutput*> outputs) {
    for (size_t i = 1; i < outputs.size(); ++i)
        if (outputs[i]->writeFailed() && !outputs[0]->writeFailed()) std::swap(outputs[0], outputs[i]);
    for (PendingOutput* output : outputs) output->close();
}

const char kNoCharacters[] =
    "no characters to convert: the character text and the chosen sets hold no letter from U+0020 up; no output written";

// Renders and writes the outputs; they replace the old ones together, only
// after all of them were written and closed without error.
int writeOutputs(const Params& p, const std::vector<uint16_t>& letters, FontRenderer& renderer) {
    std::vector<std::string> targets = targetsOf(p);
    std::string objectName = fontObjectName(p);
    // The writers read the prepared list, not the (possibly huge) text it came from.
    std::string prepared = preparedListText(letters);
    uint16_t flags = buildFlagsFor(p) | kPreparedListFlag;

    PendingOutput cOutput(targets[0]);
    std::unique_ptr<PendingOutput> binOutput;
    std::vector<PendingOutput*> outputs{&cOutput};
    bool wrote;
    if (p.outFileType == 0) {
        wrote = writeArrayFont(std::move(prepared), cOutput.stream, renderer, objectName, flags);
    } else {
        binOutput = std::make_unique<PendingOutput>(targets[1]);
        outputs.push_back(binOutput.get());
        wrote = writeBinFont(std::move(prepared), cOutput.stream, binOutput->stream, renderer, objectName, flags,
                             p.cacheEntries);
    }
    if (!wrote) return fail(kNoCharacters);
    closeOutputs(outputs);
    replaceOutputs(outputs, p.outPath + p.outFileName);
    return kExitDone;
}

int convert(const Params& p) {
    LetterTally text = readCharacterText(p.inputFileName);
    FontRenderer renderer(p.fontFile);
    if (renderer.state != RendererState::Opened) {
        std::printf("can not open font file:%s\n", p.fontFile.c_str());
        return fail(renderer.openFailure);
    }
    renderer.size = static_cast<uint32_t>(p.size);
    renderer.bpp = p.bpp;
    std::string error;
    if (!renderer.applySize(error)) return fail(error);
    checkTargets(p, targetsOf(p));

    int32_t letterNum = 0;
    std::optional<std::vector<uint16_t>> letters = finishLetterList(text, buildFlagsFor(p), letterNum);
    // Malformed text has been reported already; a second line would only mislead.
    if (!letters && letterNum == kMalformedTextCount) return kExitFailed;
    if (!letters || letters->empty()) return fail(kNoCharacters);
    return writeOutputs(p, *letters, renderer);
}

}  // namespace

int runConversion(int argc, char** argv) {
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
    int32_t code = 0;
    Params* params = parseParams(argc, argv, code);
    if (code != 0) {
        std::printf("param error: %s\n", ParamErrorMessages[-code]);
        return kExitUsage;
    }
    if (!params) return kExitDone;
    // The letters of a text that cannot be read would be missing from the font.
    if (params->inputUnreadable) return kExitFailed;
    echoParams(*params);
    try {
        return convert(*params);
    } catch (const std::bad_alloc&) {
        return fail("out of memory: the system refused this run more memory; no output written");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace glyphsmith
