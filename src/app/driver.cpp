#include "app/driver.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/character_text.h"
#include "app/params.h"
#include "app/pending_output.h"
#include "charset/letter_list.h"
#include "render/font_renderer.h"
#include "writers/array_font_writer.h"
#include "writers/bin_font_writer.h"
#include "writers/c_names.h"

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
                     identifier.c_str(), p.outFileName.c_str());
    return identifier;
}

int fail(const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "glyphsmith: error: %s\n", reason.c_str());
    return kExitFailed;
}

// Renders and writes the outputs; every output is replaced only after all
// of them were written and closed without error.
int convert(const Params& p, std::string characterText, FontRenderer& renderer) {
    std::string error;
    if (!renderer.applySize(error)) return fail(error);
    requireOutputDirectory(p.outPath);
    std::string base = p.outPath + p.outFileName;
    std::string objectName = fontObjectName(p);
    uint16_t flags = buildFlagsFor(p);

    PendingOutput cOutput(base + ".c");
    std::unique_ptr<PendingOutput> binOutput;
    bool wrote;
    if (p.outFileType == 0) {
        wrote = writeArrayFont(std::move(characterText), cOutput.stream, renderer, objectName, flags);
    } else {
        binOutput = std::make_unique<PendingOutput>(base + ".bin");
        wrote = writeBinFont(std::move(characterText), cOutput.stream, binOutput->stream, renderer,
                             objectName, flags, p.cacheEntries);
    }
    if (!wrote)
        return fail("no characters to convert: the character text and the chosen sets hold no letter from U+0020 up; no output written");
    cOutput.close();
    if (binOutput) binOutput->close();
    cOutput.commit();
    if (binOutput) binOutput->commit();
    return kExitDone;
}

}  // namespace

int runConversion(int argc, char** argv) {
    // A file-size limit must fail a write, not kill the run before it can clean up.
    std::signal(SIGXFSZ, SIG_IGN);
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
    echoParams(*params);
    try {
        std::string characterText = readCharacterText(params->inputFileName);
        FontRenderer renderer(params->fontFile);
        if (renderer.state != RendererState::Opened) {
            std::printf("can not open font file:%s\n", params->fontFile.c_str());
            return kExitFailed;
        }
        renderer.size = static_cast<uint32_t>(params->size);
        renderer.bpp = params->bpp;
        return convert(*params, std::move(characterText), renderer);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
