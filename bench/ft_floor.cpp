// The cost floor of a conversion: FreeType alone opening the font, setting the
// pixel size once and rendering every letter of a code list, writing nothing.
//
//   ft_floor FONT[#N] SIZE BPP CODE_LIST
//
// FONT#N opens face N of a collection (FreeType reads the file itself).
// CODE_LIST holds one code point per line in hexadecimal ("0x4e00" or "4e00").
// The only output is one line with the letter count and a checksum of every
// bitmap byte, so the rendering cannot be optimised away.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<FT_ULong> readCodeList(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ft_floor: error: cannot read the code list %s\n", path);
        std::exit(1);
    }
    std::vector<FT_ULong> codes;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        codes.push_back(std::strtoul(line.c_str(), nullptr, 16));
    }
    return codes;
}

uint64_t sumBitmap(const FT_Bitmap& bitmap) {
    uint64_t sum = 0;
    const int rowBytes = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* bytes = bitmap.buffer + static_cast<long>(row) * rowBytes;
        for (int i = 0; i < rowBytes; ++i) sum += bytes[i];
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: ft_floor FONT SIZE BPP CODE_LIST\n");
        return 2;
    }
    std::string fontPath = argv[1];
    FT_Long faceIndex = 0;
    if (size_t mark = fontPath.rfind('#'); mark != std::string::npos) {
        faceIndex = std::strtol(fontPath.c_str() + mark + 1, nullptr, 10);
        fontPath.resize(mark);
    }
    const FT_UInt size = static_cast<FT_UInt>(std::atoi(argv[2]));
    const int bpp = std::atoi(argv[3]);
    std::vector<FT_ULong> codes = readCodeList(argv[4]);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), faceIndex, &face) != 0) {
        std::fprintf(stderr, "ft_floor: error: cannot open the font %s\n", argv[1]);
        return 1;
    }
    if (FT_Set_Pixel_Sizes(face, 0, size) != 0) {
        std::fprintf(stderr, "ft_floor: error: cannot set %u pixels\n", size);
        return 1;
    }
    const FT_Int32 flags = FT_LOAD_RENDER | (bpp == 1 ? FT_LOAD_MONOCHROME : 0);
    uint64_t checksum = 0;
    long failed = 0;
    for (FT_ULong code : codes) {
        if (FT_Load_Char(face, code, flags) != 0) {
            ++failed;
            continue;
        }
        checksum += sumBitmap(face->glyph->bitmap);
    }
    std::printf("letters %zu failed %ld checksum %llu\n", codes.size(), failed,
                static_cast<unsigned long long>(checksum));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
