#include "app/params.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/platform.h"

#include "app/usage_text.h"

namespace glyphsmith {

const char* const ParamErrorMessages[10] = {
    "",
    "\"-o\" Can not find a output file name",
    "\"-i\" Can not find a input file name",
    "\"-t\" Can not find a truetype font file",
    "\"--size\" Font size no support, range:8 < size < 256",
    "\"--bpp\" Font bpp no support, legal: 1,2,4,8",
    "\"--level\" Font c level no support legal: 0,1",
    "Please use \"-t\" to appoint a input font file",
    "No any characters can be convered!",
    "\"--cache\" Descriptor cache size no support, range:0 <= entries <= 4096",
};

namespace {

struct NumericOption {
    const char* name;
    int32_t Params::*target;
    int32_t errorCode;
    bool (*legal)(int64_t);
};

const NumericOption NumericOptionTable[] = {
    {"--size", &Params::size, -4, [](int64_t v) { return v > 8 && v < 256; }},
    {"--bpp", &Params::bpp, -5, [](int64_t v) { return v == 1 || v == 2 || v == 4 || v == 8; }},
    {"--level", &Params::cLevel, -6, [](int64_t v) { return v == 0 || v == 1; }},
    {"--cache", &Params::cacheEntries, -9, [](int64_t v) { return v <= kLargestCacheEntries; }},
};

struct TextOption {
    const char* name;
    std::string Params::*target;
    int32_t errorCode;
};

const TextOption TextOptionTable[] = {
    {"-o", &Params::outFileName, -1},
    {"-i", &Params::inputFileName, -2},
    {"-t", &Params::fontFile, -3},
};

// Base-10 with optional leading blanks and sign; nothing may follow the
// digits. The empty text reads as 0. Values beyond 32 bits are never legal,
// so the magnitude saturates instead of overflowing.
std::optional<int64_t> readDecimal(const char* text) {
    if (*text == '\0') return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*text))) return std::nullopt;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > (int64_t{1} << 40)) value = int64_t{1} << 40;
    }
    if (*text != '\0') return std::nullopt;
    return negative ? -value : value;
}

const NumericOption* findNumeric(const char* arg) {
    for (const auto& option : NumericOptionTable)
        if (std::strcmp(arg, option.name) == 0) return &option;
    return nullptr;
}

const TextOption* findText(const char* arg) {
    for (const auto& option : TextOptionTable)
        if (std::strcmp(arg, option.name) == 0) return &option;
    return nullptr;
}

// Applies the flag options; false when `arg` is none of them.
bool applyFlag(Params& params, const char* arg) {
    if (std::strcmp(arg, "-c") == 0) params.outFileType = 0;
    else if (std::strcmp(arg, "-b") == 0) params.outFileType = 1;
    else if (std::strcmp(arg, "--ascii") == 0) params.ascii = true;
    else if (std::strcmp(arg, "--zHanAll") == 0) params.zHanAll = true;
    else if (std::strcmp(arg, "--zHanCom") == 0) params.zHanCom = true;
    else return false;
    return true;
}

// Handles the element at `i`; returns 0, a negative error code, or 1 when
// "-h" ended the scan. May consume the next element by advancing `i`.
int32_t scanElement(Params& params, int argc, char** argv, int& i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-h") == 0) {
        std::printf("%s\n", usageTextForConsole().c_str());
        return 1;
    }
    if (const TextOption* option = findText(arg)) {
        if (i + 1 >= argc) return option->errorCode;
        params.*option->target = argv[++i];
        return 0;
    }
    if (const NumericOption* option = findNumeric(arg)) {
        if (i + 1 >= argc) return option->errorCode;
        std::optional<int64_t> value = readDecimal(argv[++i]);
        if (!value || *value < 0 || !option->legal(*value)) return option->errorCode;
        params.*option->target = static_cast<int32_t>(*value);
        return 0;
    }
    applyFlag(params, arg);  // anything else is ignored
    return 0;
}

void warnIfInputMissing(Params& params) {
    if (params.inputFileName.empty()) return;
    if (std::FILE* file = std::fopen(params.inputFileName.c_str(), "r")) {
        std::fclose(file);
        return;
    }
    std::printf("param error: Can not open input file \"%s\"\n", params.inputFileName.c_str());
    params.inputFileName.clear();
    params.inputUnreadable = true;
}

// Cuts outFileName after its last folder separator into outPath and the base name.
bool splitOutputName(Params& params) {
    std::string::size_type slash = params.outFileName.find_last_of(platform::kPathSeparators);
    if (slash != std::string::npos) {
        params.outPath = params.outFileName.substr(0, slash + 1);
        params.outFileName = params.outFileName.substr(slash + 1);
    }
    return !params.outFileName.empty();
}

}  // namespace

Params* parseParams(int argc, char** argv, int32_t& errorCode) {
    static Params params;
    params = Params{};
    errorCode = 0;
    for (int i = 0; i < argc; ++i) {
        int32_t result = scanElement(params, argc, argv, i);
        if (result == 1) return nullptr;
        if (result < 0) {
            errorCode = result;
            return nullptr;
        }
    }
    if (params.fontFile.empty()) {
        errorCode = -7;
        return nullptr;
    }
    warnIfInputMissing(params);
    if (!params.ascii && !params.zHanCom && !params.zHanAll && params.inputFileName.empty()) {
        errorCode = -8;
        return nullptr;
    }
    if (!splitOutputName(params)) {
        errorCode = -1;
        return nullptr;
    }
    return &params;
}

}  // namespace glyphsmith
