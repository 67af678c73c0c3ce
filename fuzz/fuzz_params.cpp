// The option parser on argument vectors built from the input, compared with a
// straightforward model of the option rules.
//
// The input is split at zero bytes into words. A word whose first byte is
// below 0x20 stands for an entry of kVocabulary (option names, near misses,
// numbers); any other word is taken literally. A literal word that follows
// "-i" is put under a directory that does not exist, so the parser's check of
// the input file never opens a real file and always fails.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/params.h"
#include "fuzz_support.h"

using namespace glyphsmith;

namespace {

const char* const kVocabulary[] = {
    "-h",  "-o",     "-i",     "-t",        "-c",    "-b",  "--size", "--bpp",   "--level", "--ascii",
    "--zHanAll", "--zHanCom", "-O", "--SIZE", "--size=24", "-help", "",  "9",   "255",     "256",
    "8",   "+24",    " 24",    "24 ",       "-0",    "0x18", "1",     "2",       "4",       "-1",
    "99999999999", "a/b/c", "out/", "/font", "a\\b", "-",
};
constexpr size_t kVocabularySize = sizeof kVocabulary / sizeof kVocabulary[0];
constexpr size_t kMaxWords = 64;
constexpr const char* kMissingDirectory = "/nonexistent-glyphsmith-fuzz/";

std::vector<std::string> wordsOf(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= size && words.size() < kMaxWords; ++i) {
        if (i < size && data[i] != 0) continue;
        std::string word(reinterpret_cast<const char*>(data + start), i - start);
        start = i + 1;
        if (!word.empty() && static_cast<unsigned char>(word[0]) < 0x20) {
            words.emplace_back(kVocabulary[static_cast<unsigned char>(word[0]) % kVocabularySize]);
            continue;
        }
        if (!word.empty() && !words.empty() && words.back() == "-i") word = kMissingDirectory + word;
        words.push_back(std::move(word));
    }
    return words;
}

struct Expected {
    int32_t code = 0;
    bool record = false;
    Params params;
};

std::optional<int64_t> modelDecimal(const std::string& text) {
    if (text.empty()) return 0;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 33);
    if (digits == 0 || i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

// The option rules, written out directly. Every input file is known not to
// exist (see the file comment).
Expected model(const std::vector<std::string>& words) {
    Expected e;
    Params& p = e.params;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool hasNext = i + 1 < words.size();
        if (w == "-h") return e;
        if (w == "-o" || w == "-i" || w == "-t") {
            if (!hasNext) {
                e.code = w == "-o" ? -1 : w == "-i" ? -2 : -3;
                return e;
            }
            (w == "-o" ? p.outFileName : w == "-i" ? p.inputFileName : p.fontFile) = words[++i];
        } else if (w == "--size" || w == "--bpp" || w == "--level") {
            int32_t code = w == "--size" ? -4 : w == "--bpp" ? -5 : -6;
            if (!hasNext) {
                e.code = code;
                return e;
            }
            std::optional<int64_t> v = modelDecimal(words[++i]);
            bool legal = v && (w == "--size"  ? *v >= 9 && *v <= 255
                               : w == "--bpp" ? *v == 1 || *v == 2 || *v == 4 || *v == 8
                                              : *v == 0 || *v == 1);
            if (!legal) {
                e.code = code;
                return e;
            }
            (w == "--size" ? p.size : w == "--bpp" ? p.bpp : p.cLevel) = static_cast<int32_t>(*v);
        } else if (w == "-c") {
            p.outFileType = 0;
        } else if (w == "-b") {
            p.outFileType = 1;
        } else if (w == "--ascii") {
            p.ascii = true;
        } else if (w == "--zHanAll") {
            p.zHanAll = true;
        } else if (w == "--zHanCom") {
            p.zHanCom = true;
        }
    }
    if (p.fontFile.empty()) {
        e.code = -7;
        return e;
    }
    p.inputFileName.clear();
    if (!p.ascii && !p.zHanCom && !p.zHanAll) {
        e.code = -8;
        return e;
    }
    size_t slash = p.outFileName.rfind('/');
    if (slash != std::string::npos) {
        p.outPath = p.outFileName.substr(0, slash + 1);
        p.outFileName.erase(0, slash + 1);
    }
    if (p.outFileName.empty()) {
        e.code = -1;
        return e;
    }
    e.record = true;
    return e;
}

void checkSameRecord(const Params& got, const Params& want) {
    FUZZ_CHECK(got.bpp == want.bpp);
    FUZZ_CHECK(got.size == want.size);
    FUZZ_CHECK(got.outFileType == want.outFileType);
    FUZZ_CHECK(got.cLevel == want.cLevel);
    FUZZ_CHECK(got.ascii == want.ascii);
    FUZZ_CHECK(got.zHanAll == want.zHanAll);
    FUZZ_CHECK(got.zHanCom == want.zHanCom);
    FUZZ_CHECK(got.outPath == want.outPath);
    FUZZ_CHECK(got.outFileName == want.outFileName);
    FUZZ_CHECK(got.fontFile == want.fontFile);
    FUZZ_CHECK(got.inputFileName == want.inputFileName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = wordsOf(data, size);
    // Separate heap copies, so a read past the end of any argument is caught.
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& word : words) {
        storage.emplace_back(word.begin(), word.end());
        storage.back().push_back('\0');
    }
    for (auto& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);

    int32_t errorCode = 99;
    Params* params = parseParams(static_cast<int>(words.size()), argv.data(), errorCode);
    Expected want = model(words);
    FUZZ_CHECK(errorCode == want.code);
    FUZZ_CHECK((params != nullptr) == want.record);
    if (params) checkSameRecord(*params, want.params);

    // The parser must not have written into the argument vector.
    for (size_t i = 0; i < words.size(); ++i)
        FUZZ_CHECK(std::strcmp(argv[i], words[i].c_str()) == 0);
    return 0;
}
