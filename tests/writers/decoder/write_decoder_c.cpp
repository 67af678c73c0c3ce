// Writes the decoder a --compress font carries, exactly as glyphsmith
// generates it, into a C file of its own with one exported entry point, so
// the tests and the fuzz target run the generated code itself.
#include <cstdio>

#include "writers/compressed_text_blocks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_decoder_c OUT.c\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 1;
    std::fputs("/* written by write_decoder_c: the decoder text of a compressed glyphsmith font */\n"
               "#include <stddef.h>\n#include <stdint.h>\n#include \"generated_decoder.h\"\n\n",
               out);
    std::fputs(glyphsmith::compressedTextBlocks().UnpackBlock.c_str(), out);
    std::fputs("int generated_unpack(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp,\n"
               "                     uint8_t * out, uint32_t stride, uint32_t room) {\n"
               "    return __user_font_unpack(in, size, box_w, box_h, bpp, out, stride, room);\n"
               "}\n",
               out);
    return std::fclose(out) == 0 ? 0 : 1;
}
