// The option parser on argument vectors built from the input, compared with a
// straightforward model of the option rules: the scan and the checks after it.
//
// The input is split at zero bytes into words. A word whose first byte is
// below 0x20 stands for an entry of vocabulary() (near misses, numbers, code
// lists, then the option table's words), chosen by the sum of its bytes; any
// other word is taken literally. The model takes the error codes, the legal
// values and the rules of each option (default, requirements, conflicts) from
// the table's rows, and works out the scan itself: which words read a value,
// what a repeat does, which error comes first. The parser opens no file: an -i name ending in ".txt"
// stands for a file the driver could read, any other for one it could not.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/option_table.h"
#include "app/params.h"
#include "fuzz_support.h"

using namespace glyphsmith;

namespace {

// Values and near misses first, then every word of the option table.
const std::vector<std::string>& vocabulary() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> v = {
            "-O", "--SIZE", "--size=24", "-help", "-version", "--Compress", "", "9", "255", "256", "8", "+24",
            " 24", "24 ", "-0", "0x18", "1", "2", "4", "-1", "0", "4096", "4097", "99999999999", "1024", "1025",
            "a/b/c", "out/", "/font", "a\\b", "-", "box", "font", "Box", "light", "none", "Light", "f.ttc#2", "#", "chars.txt", "0x20-0x7E", "65,66",
            "0x10FFFF", "0x110000", "66-65", "0X41-0x5a", ",", "65,,66", "1-2-3", "0x", "0x1F600-0x10FFFF",
            "\xC2\xB0\xC2\xB1", "\xFF", "gb2312", "tgh-8105", "GB2312", "board_read", "_r9", "9read", "read-flash", "read flash", "a.b", "gb2312", "big5", "GB2312",
        };
        for (const OptionRow& row : optionRows()) v.emplace_back(row.word);
        return v;
    }();
    return words;
}
constexpr size_t kMaxWords = 64;

std::vector<std::string> wordsOf(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= size && words.size() < kMaxWords; ++i) {
        if (i < size && data[i] != 0) continue;
        std::string word(reinterpret_cast<const char*>(data + start), i - start);
        start = i + 1;
        if (!word.empty() && static_cast<unsigned char>(word[0]) < 0x20) {
            size_t sum = 0;
            for (char c : word) sum += static_cast<unsigned char>(c);
            words.push_back(vocabulary()[sum % vocabulary().size()]);
            continue;
        }
        words.push_back(std::move(word));
    }
    return words;
}

struct Expected {
    int32_t code = 0;
    bool help = false;
    bool englishHelp = false;
    bool version = false;
    bool sets = false;
    bool faces = false;
    std::string facesFont;
    bool record = false;
    std::string badItem;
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

// One code point of a -r list: decimal, or hex after 0x / 0X, up to U+10FFFF.
std::optional<uint32_t> modelCode(std::string text) {
    uint32_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.erase(0, 2);
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else return std::nullopt;
        value = value * base + digit;
        if (value > 0x10FFFF) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// Adds the items of one -r list; false with the item at fault in `bad`.
bool modelRanges(const std::string& list, std::vector<std::pair<uint32_t, uint32_t>>& ranges, std::string& bad) {
    std::vector<std::pair<uint32_t, uint32_t>> items;
    std::string rest = list;
    while (true) {
        size_t comma = rest.find(',');
        std::string item = rest.substr(0, comma);
        size_t dash = item.find('-');
        std::optional<uint32_t> first = modelCode(item.substr(0, dash));
        std::optional<uint32_t> last = dash == std::string::npos ? first : modelCode(item.substr(dash + 1));
        if (!first || !last || *last < *first) {
            bad = item.empty() ? "(an empty item)" : item;
            return false;
        }
        items.emplace_back(*first, *last);
        if (comma == std::string::npos) break;
        rest.erase(0, comma + 1);
    }
    ranges.insert(ranges.end(), items.begin(), items.end());
    return true;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The table's code for an option's missing or bad argument.
int32_t codeOf(const std::string& word) {
    const OptionRow* row = findOption(word.c_str());
    FUZZ_CHECK(row && row->error.code != 0);
    return row->error.code;
}

struct ModelState {
    Expected e;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

// Options that take a number; the error code, 0, or 1 when `w` is none of them.
// The model reads the number itself and asks the row whether it is legal.
int32_t modelNumber(Params& p, const std::string& w, const std::string* value) {
    const OptionRow* row = findOption(w.c_str());
    if (!row || row->argument.kind != OptionKind::Number) return 1;
    int32_t code = codeOf(w);
    if (!value) return code;
    std::optional<int64_t> v = modelDecimal(*value);
    if (!v || *v < 0 || !row->argument.legal(*v)) return code;
    row->argument.setNumber(p, *v);
    return 0;
}

// A C identifier: an ASCII letter or '_' first, then letters, digits and '_'.
bool modelIdentifier(const std::string& word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    for (char c : word)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Options that take a word; the error code, 0, or 1 when `w` is none of them.
// -r and --set, whose items have errors of their own, are read by the model;
// every other word is stored as its row stores it.
int32_t modelWord(ModelState& s, const std::string& w, const std::string* value) {
    Params& p = s.e.params;
    const OptionRow* row = findOption(w.c_str());
    if (!row) return 1;
    const OptionArgument& a = row->argument;
    if (a.kind != OptionKind::Text && a.kind != OptionKind::Choice && a.kind != OptionKind::List) return 1;
    int32_t code = codeOf(w);
    if (!value) return code;
    if (w == "-r") return modelRanges(*value, s.ranges, s.e.badItem) ? 0 : row->itemError.code;
    if (w == "--set") {
        const StandardSet* set = findStandardSet(value->c_str());
        if (set) p.standardSets.push_back(set);
        else s.e.badItem = *value;
        return set ? 0 : row->itemError.code;
    }
    if (a.kind == OptionKind::Choice) {  // a choice the row does not list is refused with its code
        for (size_t i = 0; i < sizeof a.choices / sizeof a.choices[0] && a.choices[i]; ++i)
            if (*value == a.choices[i]) {
                a.setChoice(p, i);
                return 0;
            }
        return code;
    }
    if (a.kind == OptionKind::List) {
        ParseResult added;
        FUZZ_CHECK(a.addItem(added, value->c_str()));  // the other lists take any word
        if (w == "--fallback") p.fallbackFonts.push_back(*value);
        else if (w == "--symbols") p.symbols += *value;
        else p.stringSources.push_back(*value);
        return 0;
    }
    // The C names of the generated code must be C identifiers.
    if (a.legalText && !modelIdentifier(*value)) return code;
    FUZZ_CHECK(!a.legalText || a.legalText(value->c_str()));
    p.*a.text = *value;
    return 0;
}

void modelFlag(Params& p, const std::string& w) {
    const OptionRow* row = findOption(w.c_str());
    if (row && row->argument.kind == OptionKind::Flag) row->argument.setFlag(p);
}

// An option given other than its default where a conflict of its row holds:
// the code of the first such row in table order, the reason from its first
// conflict that holds.
int32_t modelConflicts(Expected& e) {
    const Params& p = e.params;
    for (const OptionRow& row : optionRows()) {
        const OptionRules& r = row.rules;
        if (r.conflictCount == 0 || std::to_string(r.value(p)) == r.defaultValue) continue;
        for (size_t i = 0; i < r.conflictCount; ++i) {
            if (!r.conflicts[i].holds(p)) continue;
            e.badItem = std::string(" (other than ") + r.defaultValue + " only with " + r.requires + ": " +
                        r.conflicts[i].because(p) + ")";
            return row.error.code;
        }
    }
    return 0;
}

// The checks after the scan, with the -i file readable or not.
int32_t modelFinish(Params& p, bool ranged, bool readable) {
    if (!readable) p.inputFileName.clear();
    if (!p.ascii && !p.zHanCom && !p.zHanAll && p.inputFileName.empty() && !ranged && p.symbols.empty() &&
        p.stringSources.empty() && p.standardSets.empty())
        return kNoLettersError.code;
    size_t slash = p.outFileName.rfind('/');
    if (slash != std::string::npos) {
        p.outPath = p.outFileName.substr(0, slash + 1);
        p.outFileName.erase(0, slash + 1);
    }
    return p.outFileName.empty() ? codeOf("-o") : 0;
}

// The option rules, written out directly.
ModelState model(const std::vector<std::string>& words) {
    ModelState s;
    Expected& e = s.e;
    Params& p = e.params;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::string* value = i + 1 < words.size() ? &words[i + 1] : nullptr;
        if (w == "-h" || w == "--help" || w == "--version" || w == "--sets") {
            e.help = w == "-h" || w == "--help";
            e.englishHelp = w == "--help";
            e.version = w == "--version";
            e.sets = w == "--sets";
            return s;
        }
        if (w == "--faces") {  // ends the scan like -h, but needs the font to list
            if (value) {
                e.faces = true;
                e.facesFont = *value;
            } else {
                e.code = codeOf(w);
            }
            return s;
        }
        int32_t outcome = modelNumber(p, w, value);
        if (outcome == 1) outcome = modelWord(s, w, value);
        if (outcome == 1) {
            modelFlag(p, w);
            continue;
        }
        if (outcome != 0) {
            e.code = outcome;
            return s;
        }
        ++i;
    }
    if (p.fontFile.empty()) {
        e.code = kNoFontError.code;
        return s;
    }
    e.code = modelConflicts(e);
    if (e.code != 0) return s;
    if (p.form == OutputForm::LvglBinary && !p.lvFallback.empty()) {  // the binary font has no fallback field
        e.code = codeOf("--lv-fallback");
        e.badItem = " (not with --binfont: LVGL's binary font has no field for it; set lv_font_t.fallback after "
                    "loading the font)";
        return s;
    }
    e.code = modelFinish(p, !s.ranges.empty(), endsWith(p.inputFileName, ".txt"));
    e.record = e.code == 0;
    return s;
}

void checkSameRecord(const Params& got, const ModelState& want) {
    const Params& p = want.e.params;
    FUZZ_CHECK(got.bpp == p.bpp);
    FUZZ_CHECK(got.size == p.size);
    FUZZ_CHECK(got.form == p.form);
    FUZZ_CHECK(got.level == p.level);
    FUZZ_CHECK(got.cacheEntries == p.cacheEntries);
    FUZZ_CHECK(got.jobs == p.jobs);
    FUZZ_CHECK(got.metrics == p.metrics);
    FUZZ_CHECK(got.hinting == p.hinting);
    FUZZ_CHECK(got.kerning == p.kerning);
    FUZZ_CHECK(got.compress == p.compress);
    FUZZ_CHECK(got.trim == p.trim);
    FUZZ_CHECK(got.quiet == p.quiet);
    FUZZ_CHECK(got.readFunction == p.readFunction);
    FUZZ_CHECK(got.lvFallback == p.lvFallback);
    FUZZ_CHECK(got.header == p.header);
    FUZZ_CHECK(got.colourFormat == p.colourFormat);
    FUZZ_CHECK(got.previewPath == p.previewPath);
    FUZZ_CHECK(got.previewText == p.previewText);
    FUZZ_CHECK(got.previewScale == p.previewScale);
    FUZZ_CHECK(got.sheetPath == p.sheetPath);
    FUZZ_CHECK(got.rowStride == p.rowStride);
    FUZZ_CHECK(got.bitmapAlign == p.bitmapAlign);
    FUZZ_CHECK(got.ascii == p.ascii);
    FUZZ_CHECK(got.zHanAll == p.zHanAll);
    FUZZ_CHECK(got.zHanCom == p.zHanCom);
    FUZZ_CHECK(got.outPath == p.outPath);
    FUZZ_CHECK(got.outFileName == p.outFileName);
    FUZZ_CHECK(got.fontFile == p.fontFile);
    FUZZ_CHECK(got.fallbackFonts == p.fallbackFonts);
    FUZZ_CHECK(got.inputFileName == p.inputFileName);
    FUZZ_CHECK(got.symbols == p.symbols);
    FUZZ_CHECK(got.stringSources == p.stringSources);
    FUZZ_CHECK(got.standardSets == p.standardSets);
    FUZZ_CHECK(got.codeRanges.size() == want.ranges.size());
    for (size_t i = 0; i < got.codeRanges.size() && i < want.ranges.size(); ++i) {
        FUZZ_CHECK(got.codeRanges[i].first == want.ranges[i].first);
        FUZZ_CHECK(got.codeRanges[i].last == want.ranges[i].second);
    }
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

    ParseResult scanned = scanParams(static_cast<int>(words.size()), argv.data());
    ModelState want = model(words);
    int32_t code = scanned.errorCode;
    if (!scanned.help && !scanned.version && !scanned.faces && !scanned.sets && code == 0)
        code = finishParams(scanned.params, endsWith(scanned.params.inputFileName, ".txt"));
    FUZZ_CHECK(scanned.help == want.e.help);
    FUZZ_CHECK(scanned.englishHelp == want.e.englishHelp);
    // Every error the scan finds in a value says what it saw, but a bad list item, named in the message itself.
    bool itemError = false;
    for (const OptionRow& row : optionRows()) itemError = itemError || (row.itemError.code != 0 && row.itemError.code == code);
    if (scanned.errorCode != 0 && scanned.errorCode != kNoFontError.code && !itemError)
        FUZZ_CHECK(!scanned.errorDetail.empty());
    FUZZ_CHECK(scanned.version == want.e.version);
    FUZZ_CHECK(scanned.sets == want.e.sets);
    FUZZ_CHECK(scanned.faces == want.e.faces);
    FUZZ_CHECK(scanned.facesFont == want.e.facesFont);
    FUZZ_CHECK(code == want.e.code);
    FUZZ_CHECK(scanned.badItem == want.e.badItem);
    FUZZ_CHECK(code == 0 || paramErrorMessage(code) != nullptr);
    if (want.e.record) checkSameRecord(scanned.params, want);

    // The parser must not have written into the argument vector.
    for (size_t i = 0; i < words.size(); ++i)
        FUZZ_CHECK(std::strcmp(argv[i], words[i].c_str()) == 0);
    return 0;
}
