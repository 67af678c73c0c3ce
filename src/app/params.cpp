#include "app/params.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/platform.h"


namespace glyphsmith {

const char* const ParamErrorMessages[kParamErrorCount] = {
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
    "\"--fallback\" Can not find a fallback font file",
    "\"-r\" Can not find a code point list",
    "\"-r\" Bad code point list item, legal: decimal or 0x hex codes and FIRST-LAST ranges, comma separated: ",
    "\"--symbols\" Can not find a text",
    "\"--metrics\" Letter spacing no support, legal: box, font",
    "\"-j\" Worker thread count no support, range:0 <= N <= 1024 (0: one per core)",
};

namespace {

constexpr int64_t kLargestJobs = 1024;

struct NumericOption {
    const char* name;
    int32_t Params::*target;
    int32_t errorCode;
    bool (*legal)(int64_t);
};

const NumericOption NumericOptionTable[] = {
    {"--size", &Params::size, -4, [](int64_t v) { return v > 8 && v < 256; }},
    {"--bpp", &Params::bpp, -5, [](int64_t v) { return v == 1 || v == 2 || v == 4 || v == 8; }},
    {"--cache", &Params::cacheEntries, -9, [](int64_t v) { return v <= kLargestCacheEntries; }},
    {"-j", &Params::jobs, -15, [](int64_t v) { return v <= kLargestJobs; }},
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
    if (std::strcmp(arg, "-c") == 0) params.form = OutputForm::Array;
    else if (std::strcmp(arg, "-b") == 0) params.form = OutputForm::External;
    else if (std::strcmp(arg, "--ascii") == 0) params.ascii = true;
    else if (std::strcmp(arg, "--zHanAll") == 0) params.zHanAll = true;
    else if (std::strcmp(arg, "--zHanCom") == 0) params.zHanCom = true;
    else if (std::strcmp(arg, "--compress") == 0) params.compress = true;
    else return false;
    return true;
}

// The options that take a word and may be given again, adding to the earlier ones.
int32_t applyListOption(ParseResult& result, const char* arg, const char* value) {
    Params& params = result.params;
    if (std::strcmp(arg, "--fallback") == 0) {
        params.fallbackFonts.emplace_back(value);
    } else if (std::strcmp(arg, "--symbols") == 0) {
        params.symbols += value;
    } else {  // -r
        CodeRangeList list = parseCodeRanges(value);
        if (!list.ok()) {
            result.badItem = list.badItem;
            return kBadRangeError;
        }
        params.codeRanges.insert(params.codeRanges.end(), list.ranges.begin(), list.ranges.end());
    }
    return 0;
}

int32_t listOptionError(const char* arg) {
    if (std::strcmp(arg, "--fallback") == 0) return -10;
    if (std::strcmp(arg, "-r") == 0) return -11;
    if (std::strcmp(arg, "--symbols") == 0) return -13;
    return 0;
}

// --level and --metrics take one of a few words.
int32_t applyChoice(Params& params, const char* arg, const char* value) {
    if (std::strcmp(arg, "--level") == 0) {
        std::optional<int64_t> level = readDecimal(value);
        if (!level || (*level != 0 && *level != 1)) return -6;
        params.level = *level == 0 ? BinLevel::Level0 : BinLevel::Level1;
    } else if (std::strcmp(value, "box") == 0) {
        params.metrics = Advance::BearingPlusWidth;
    } else if (std::strcmp(value, "font") == 0) {
        params.metrics = Advance::FontAdvance;
    } else {
        return -14;
    }
    return 0;
}

bool isChoice(const char* arg) { return std::strcmp(arg, "--level") == 0 || std::strcmp(arg, "--metrics") == 0; }

// Handles the element at `i`; returns 0, a negative error code, 1 when "-h"
// or 2 when "--version" ended the scan. May consume the next element by advancing `i`.
int32_t scanElement(ParseResult& result, int argc, char** argv, int& i) {
    Params& params = result.params;
    const char* arg = argv[i];
    if (std::strcmp(arg, "-h") == 0) return 1;
    if (std::strcmp(arg, "--version") == 0) return 2;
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
    if (isChoice(arg)) {
        if (i + 1 >= argc) return std::strcmp(arg, "--level") == 0 ? -6 : -14;
        return applyChoice(params, arg, argv[++i]);
    }
    if (int32_t missing = listOptionError(arg)) {
        if (i + 1 >= argc) return missing;
        return applyListOption(result, arg, argv[++i]);
    }
    applyFlag(params, arg);  // anything else is ignored
    return 0;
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

bool namesALetterSource(const Params& params) {
    return params.ascii || params.zHanCom || params.zHanAll || !params.inputFileName.empty() ||
           !params.codeRanges.empty() || !params.symbols.empty();
}

}  // namespace

ParseResult scanParams(int argc, char** argv) {
    ParseResult result;
    for (int i = 0; i < argc; ++i) {
        int32_t outcome = scanElement(result, argc, argv, i);
        if (outcome == 1 || outcome == 2) {
            result.help = outcome == 1;
            result.version = outcome == 2;
            return result;
        }
        if (outcome < 0) {
            result.errorCode = outcome;
            return result;
        }
    }
    if (result.params.fontFile.empty()) result.errorCode = kNoFontError;
    return result;
}

int32_t finishParams(Params& params, bool inputReadable) {
    if (!inputReadable) params.inputFileName.clear();
    if (!namesALetterSource(params)) return kNoLettersError;
    if (!splitOutputName(params)) return -1;
    return 0;
}

}  // namespace glyphsmith
