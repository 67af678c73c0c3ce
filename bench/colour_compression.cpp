// Whether compressing colour glyphs would pay in flash: the colour glyphs of
// a colour strike font in a code range, scaled to each size asked, their
// ARGB8888 bytes beside what the C array's --compress coder makes of them,
// per channel plane and on the interleaved bytes. (--compress stores colour
// glyphs plain; this measures what it leaves on the table.)
//
//   colour_compression FONT FIRST LAST SIZE...
//   colour_compression /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf 0x2300 0x2BFF 16 24 32
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/font_renderer.h"
#include "writers/glyph_compression.h"

using namespace glyphsmith;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: colour_compression FONT FIRST LAST SIZE...\n");
        return 2;
    }
    const auto first = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0));
    const auto last = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 0));
    for (int arg = 4; arg < argc; ++arg) {
        const auto size = static_cast<uint32_t>(std::atoi(argv[arg]));
        FontRenderer renderer(argv[1], size, 4);
        if (!renderer.ready() || !renderer.colour()) {
            std::fprintf(stderr, "colour_compression: %s is no colour strike font at %u pixels\n", argv[1], size);
            return 1;
        }
        long glyphs = 0, raw = 0, planes = 0, interleaved = 0, transparent = 0;
        GlyphImage image;
        std::vector<uint8_t> bgra, plane;
        for (uint32_t code = first; code <= last; ++code) {
            if (!renderer.hasGlyph(code) ||
                !renderer.renderGlyph(code, image, bgra) || image.width * image.rows == 0)
                continue;
            const int32_t pixels = image.width * image.rows;
            ++glyphs;
            raw += pixels * 4L;
            for (int32_t i = 0; i < pixels; ++i) transparent += bgra[static_cast<size_t>(i) * 4 + 3] == 0;
            plane.resize(static_cast<size_t>(pixels));
            for (int c = 0; c < 4; ++c) {
                for (int32_t i = 0; i < pixels; ++i) plane[static_cast<size_t>(i)] = bgra[static_cast<size_t>(i) * 4 + c];
                planes += static_cast<long>(compressGlyph(plane.data(), pixels, image.width, image.rows, 8).bytes.size());
            }
            interleaved += static_cast<long>(compressGlyph(bgra.data(), pixels * 4, image.width * 4, image.rows, 8).bytes.size());
        }
        std::printf("%u px: %ld colour glyphs, ARGB8888 %ld bytes, %.1f%% of the pixels transparent; compressed per "
                    "channel plane %ld bytes (%.3f), interleaved %ld bytes (%.3f)\n",
                    size, glyphs, raw, raw ? 400.0 * transparent / raw : 0.0, planes, raw ? double(planes) / raw : 0.0,
                    interleaved, raw ? double(interleaved) / raw : 0.0);
    }
    return 0;
}
