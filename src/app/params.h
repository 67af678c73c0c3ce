#pragma once
#include <cstdint>
#include <string>

#include "writers/descriptor_cache.h"

namespace glyphsmith {

// The parsed command line, one record per process.
struct Params {
    int32_t bpp = 4;
    int32_t size = 24;
    int32_t outFileType = 0;  // 0 one C-array file, 1 .bin plus C stub
    int32_t cLevel = 0;
    int32_t cacheEntries = kDefaultCacheEntries;  // level-0 descriptor cache of the generated code
    bool ascii = false;
    bool zHanAll = false;
    bool zHanCom = false;
    std::string outPath = "./";
    std::string outFileName = "myFont";
    std::string fontFile;
    std::string inputFileName;
    bool inputUnreadable = false;  // -i named a file that cannot be opened; the name is cleared
};

// Texts of the command-line error codes, indexed by the code's absolute value.
extern const char* const ParamErrorMessages[10];

// Walks the argument vector. Returns the filled record with errorCode 0, or
// null with errorCode 0 ("-h" printed the usage text) or -1 to -9.
Params* parseParams(int argc, char** argv, int32_t& errorCode);

}  // namespace glyphsmith
