// The cost floor of a conversion: FreeType alone opening the font, setting the
// pixel size once and rendering every letter of a code list, writing nothing.
//
//   ft_floor FONT[#N] SIZE BPP CODE_LIST [THREADS]
//
// FONT#N opens face N of a collection (FreeType reads the file itself).
// With THREADS the file is mapped once and THREADS threads render the list,
// each with a library and a face of its own over the mapped bytes, taking
// chunks of 16 letters in turn: FreeType alone on that many cores.
// CODE_LIST holds one code point per line in hexadecimal ("0x4e00" or "4e00").
// The only output is one line with the letter count and a checksum of every
// bitmap byte, so the rendering cannot be optimised away.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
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

FT_Int32 loadFlags(int bpp) { return FT_LOAD_RENDER | (bpp == 1 ? FT_LOAD_MONOCHROME : 0); }

struct Totals {
    uint64_t checksum = 0;
    long failed = 0;
};

// One thread's share: its own library and face over `bytes`, letters taken 16 at a time from `next`.
Totals renderShare(const unsigned char* bytes, size_t size, FT_Long faceIndex, FT_UInt pixels, int bpp,
                   const std::vector<FT_ULong>& codes, std::atomic<size_t>& next) {
    constexpr size_t kChunk = 16;
    Totals totals;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), faceIndex, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        std::fprintf(stderr, "ft_floor: error: a thread cannot open the font\n");
        std::exit(1);
    }
    for (size_t first = next.fetch_add(kChunk); first < codes.size(); first = next.fetch_add(kChunk)) {
        const size_t end = std::min(first + kChunk, codes.size());
        for (size_t i = first; i < end; ++i) {
            if (FT_Load_Char(face, codes[i], loadFlags(bpp)) != 0) {
                ++totals.failed;
                continue;
            }
            totals.checksum += sumBitmap(face->glyph->bitmap);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return totals;
}

// THREADS threads over the file mapped once.
int renderOnThreads(const std::string& path, FT_Long faceIndex, FT_UInt pixels, int bpp,
                    const std::vector<FT_ULong>& codes, int threads) {
    int fd = open(path.c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        std::fprintf(stderr, "ft_floor: error: cannot open the font %s\n", path.c_str());
        return 1;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "ft_floor: error: cannot map the font %s\n", path.c_str());
        return 1;
    }
    std::atomic<size_t> next{0};
    std::vector<Totals> totals(static_cast<size_t>(threads));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            totals[static_cast<size_t>(t)] =
                renderShare(static_cast<const unsigned char*>(mapped), size, faceIndex, pixels, bpp, codes, next);
        });
    Totals all;
    for (int t = 0; t < threads; ++t) {
        running[static_cast<size_t>(t)].join();
        all.checksum += totals[static_cast<size_t>(t)].checksum;
        all.failed += totals[static_cast<size_t>(t)].failed;
    }
    munmap(mapped, size);
    std::printf("letters %zu failed %ld checksum %llu threads %d\n", codes.size(), all.failed,
                static_cast<unsigned long long>(all.checksum), threads);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: ft_floor FONT SIZE BPP CODE_LIST [THREADS]\n");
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
    if (argc == 6) return renderOnThreads(fontPath, faceIndex, size, bpp, codes, std::max(1, std::atoi(argv[5])));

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
    const FT_Int32 flags = loadFlags(bpp);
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
