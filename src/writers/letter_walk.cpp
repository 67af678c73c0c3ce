#include "writers/letter_walk.h"

#include <stdexcept>
#include <string>

#include "charset/blank_letters.h"
#include "render/glyph_label.h"

namespace glyphsmith {

void noteMissing(WalkReport& report, uint16_t code) {
    ++report.missing;
    if (report.firstMissing.size() < 5) report.firstMissing.push_back(code);
}

void noteFailed(WalkReport& report, uint16_t code) {
    if (report.failed++ == 0) report.firstFailed = code;
}

GlyphImage emptyGlyph(uint16_t code, int32_t bpp) {
    GlyphImage image;
    image.code = code;
    image.bpp = bpp;
    writeGlyphLabel(code, image.label);
    return image;
}

void noteRendered(WalkReport& report, uint16_t code, bool mapped, const uint8_t* bytes, int32_t length) {
    for (int32_t i = 0; i < length; ++i)
        if (bytes[i] != 0) {
            ++report.inked;
            return;
        }
    if (!mapped || isBlankByNature(code)) return;
    if (report.blank++ == 0) report.firstBlank = code;
}

void printWalkWarnings(const WalkReport& report) {
    if (report.missing > 0) {
        std::string codes;
        for (uint16_t code : report.firstMissing) {
            char text[12];
            std::snprintf(text, sizeof text, "%sU+%04X", codes.empty() ? "" : ", ", code);
            codes += text;
        }
        std::fprintf(stderr,
                     "glyphsmith: warning: the font has no glyph for %d letter%s (%s%s); they show its missing-glyph shape\n",
                     report.missing, report.missing == 1 ? "" : "s", codes.c_str(),
                     report.missing > static_cast<int32_t>(report.firstMissing.size()) ? ", ..." : "");
    }
    if (report.failed > 0)
        std::fprintf(stderr,
                     "glyphsmith: warning: %d letter%s could not be rendered (the first is U+%04X); they are written as empty glyphs\n",
                     report.failed, report.failed == 1 ? "" : "s", report.firstFailed);
    if (report.blank > 0)
        std::fprintf(stderr,
                     "glyphsmith: warning: %d letter%s the font maps came out without a single pixel (the first is U+%04X); its glyph data may be damaged\n",
                     report.blank, report.blank == 1 ? "" : "s", report.firstBlank);
}

void requireSomeLetterRendered(const WalkReport& report, size_t letterCount) {
    if (report.inked == 0 && report.blank > 0)
        throw std::runtime_error("the font drew not a single pixel for any of the " + std::to_string(letterCount) +
                                 " letters; its glyph data is damaged");
    if (report.failed == 0 || static_cast<size_t>(report.failed) < letterCount) return;
    throw std::runtime_error("the font could not render any of the " + std::to_string(letterCount) +
                             " letters; its glyph data is damaged or of a kind FreeType cannot load");
}

}  // namespace glyphsmith
