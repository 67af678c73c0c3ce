// The whole conversion behind the command line: letter list, renderer and
// one of the three writers, on a small real font, with the character text
// and the settings taken from the input.
//
// Input: byte 0 bit 0 ASCII set, bits 1-2 depth (1, 2, 4, 8), bits 3-4 the
// writer (0 and 3 C array, 1 binary level 0, 2 binary level 1), bits 5-7 the
// font; byte 1 the size selector (9 + byte % 247); then the character text,
// of which the first kMaxText bytes are used. The Han sets are left out: one
// run over them takes seconds.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "charset/letter_list.h"
#include "fuzz_support.h"
#include "render/font_renderer.h"
#include "writers/array_font_writer.h"
#include "writers/bin_font_writer.h"

using namespace glyphsmith;

#ifndef GS_FUZZ_FONT_DIR
#define GS_FUZZ_FONT_DIR "fonts"
#endif

namespace {

constexpr size_t kMaxText = 160;
constexpr int32_t kDepths[] = {1, 2, 4, 8};
const char* const kFonts[] = {"test.ttf", "dejavu.ttf", "wqy.ttf", "cff.otf",
                              "emoji.ttf", "tiny.bdf", "pair.ttc", "droid.ttf"};

std::string fontDir() {
    const char* dir = std::getenv("GLYPHSMITH_FUZZ_FONTS");
    return dir && *dir ? dir : GS_FUZZ_FONT_DIR;
}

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    for (const char* name : kFonts) {
        FontRenderer probe(fontDir() + "/" + name);
        if (probe.state != RendererState::Opened) {
            std::fprintf(fuzzReportStream(), "fuzz_writer: cannot open %s/%s (run make_seeds.py, or set "
                         "GLYPHSMITH_FUZZ_FONTS to its fonts directory)\n", fontDir().c_str(), name);
            std::exit(2);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* cFile = std::fopen("/dev/null", "w");
    static ScratchStream binFile;
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    std::string text(reinterpret_cast<const char*>(data + 2), std::min(size - 2, kMaxText));

    FontRenderer renderer(fontDir() + "/" + kFonts[flags >> 5]);
    FUZZ_CHECK(renderer.state == RendererState::Opened);
    renderer.size = 9u + data[1] % 247u;
    renderer.bpp = kDepths[(flags >> 1) & 3];
    std::string error;
    if (!renderer.applySize(error)) return 0;  // a bitmap font without this size

    const int writer = (flags >> 3) & 3;
    uint16_t buildFlags = writer == 2 ? kLevel1Flag : kLevel0Flag;
    if (flags & 1) buildFlags |= kAsciiSetFlag;
    int32_t letterNum = 0;
    std::optional<std::vector<uint16_t>> letters = buildLetterList(text, buildFlags, letterNum);
    const bool expectOutput = letters && !letters->empty();
    try {
        bool wrote = writer == 1 || writer == 2
                         ? writeBinFont(text, cFile, binFile.empty(), renderer, "fuzzFont", buildFlags)
                         : writeArrayFont(text, cFile, renderer, "fuzzFont", buildFlags);
        FUZZ_CHECK(wrote == expectOutput);
    } catch (const std::runtime_error& e) {
        // A glyph that does not fit the format's fields is refused with a reason.
        FUZZ_CHECK(expectOutput && e.what()[0] != '\0');
    }
    return 0;
}
