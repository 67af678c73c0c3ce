/*
 * Checks the built-in letter sets against known figures and against each other. lettersOf looks a
 * set up by name and passes each of its parts through decode, which works out the code points
 * without the library, so a fault in the library's own decoding can't hide one in the data. The
 * resulting ordered sets are compared with a table of counts, with what standardSetSize reports,
 * and with one another. A last test runs the generator script again and compares its output with
 * the data file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "charset/standard_sets.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

using Codes = std::set<uint32_t>;

// The code points of a UTF-8 text, decoded here independently of the
// library; `valid` turns false at the first sequence that is not well formed.
Codes decode(std::string_view text, bool& valid) {
    Codes codes;
    // The loop has no step of its own: i moves on by the length the lead byte gives.
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass 0x10FFFF, so
        // both get length 0, as does a stray continuation byte.
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                      : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        // Without a usable length there is no next position, so decoding stops here. The same
        // check keeps the inner loop within the text.
        if (length == 0 || i + length > text.size()) {
            valid = false;
            return codes;
        }
        // The shift leaves the lead's payload bits: for three bytes 0x7F >> 3 is 0x0F. E4 B8 AD
        // thus goes 0x4, 0x138, 0x4E2D.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = code << 6 | (next & 0x3F);
        }
        // Indexed by length, the smallest code that needs that many bytes; anything below is
        // overlong, such as E0 80 80, which gives 0 where 0x800 is the least.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) valid = false;
        codes.insert(code);
        i += length;
    }
    return codes;
}

// Every letter of the set once; a part not valid UTF-8 or sharing a letter with another fails the test.
Codes lettersOf(const char* name) {
    const StandardSet* set = findStandardSet(name);
    if (!set) {
        ADD_FAILURE() << "no set " << name;
        return {};
    }
    Codes all;
    size_t total = 0;
    for (const std::string_view* part : set->parts) {
        // A slot of parts may be null and is passed over.
        if (!part) continue;
        bool valid = true;
        Codes codes = decode(*part, valid);
        EXPECT_TRUE(valid) << name << ": a part is not valid UTF-8";
        size_t letters = 0;
        // Counts the bytes that start a letter. The set drops repeats, so a letter written twice
        // makes codes.size() smaller than this count.
        for (unsigned char byte : *part) letters += (byte & 0xC0) != 0x80;
        EXPECT_EQ(codes.size(), letters) << name << ": a letter stands twice in one part";
        // Summed per part, while all merges them: a letter in two parts counts twice here and once
        // there.
        total += codes.size();
        all.insert(codes.begin(), codes.end());
    }
    EXPECT_EQ(all.size(), total) << name << ": two parts share letters";
    return all;
}

// Letters of a that b lacks. set_difference needs both ranges sorted, which std::set guarantees.
Codes without(const Codes& a, const Codes& b) {
    Codes rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(rest, rest.end()));
    return rest;
}

struct SetCount {
    const char* name;
    size_t letters;   // the count the standard publishes
    size_t aboveBmp;  // of those, above U+FFFF
};

class StandardSetCounts : public testing::TestWithParam<SetCount> {};

TEST_P(StandardSetCounts, AreTheStandards) {
    const SetCount& c = GetParam();
    Codes codes = lettersOf(c.name);
    EXPECT_EQ(codes.size(), c.letters);
    EXPECT_EQ(static_cast<size_t>(std::count_if(codes.begin(), codes.end(), [](uint32_t code) { return code > 0xFFFF; })),
              c.aboveBmp);
    // The set is ordered, so checking its first code covers the rest.
    EXPECT_TRUE(codes.empty() || *codes.begin() >= 0x80) << "no set holds ASCII or control codes";
    StandardSetSize size = standardSetSize(*findStandardSet(c.name));
    EXPECT_EQ(size.letters, c.letters) << "what --sets says";
    EXPECT_EQ(size.aboveBmp, c.aboveBmp) << "what --sets says";
}

// The gb2312 row is the sum of its two halves: 6763 + 682 = 7445.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardSetCounts,
    testing::Values(SetCount{"gb2312", 7445, 0}, SetCount{"gb2312-han", 6763, 0}, SetCount{"gb2312-symbols", 682, 0},
                    SetCount{"tgh-3500", 3500, 0}, SetCount{"tgh-6500", 6500, 3}, SetCount{"tgh-8105", 8105, 196},
                    SetCount{"big5-1", 5401, 0}, SetCount{"big5", 13053, 0}, SetCount{"jis-1", 2965, 0},
                    SetCount{"jis", 6355, 0}, SetCount{"joyo", 2136, 1}, SetCount{"ksx1001-hangul", 2350, 0},
                    SetCount{"ksx1001-hanja", 4888, 0}, SetCount{"cjk-punct", 65, 0}),
    [](const testing::TestParamInfo<SetCount>& info) {
        std::string name = info.param.name;
        // GoogleTest doesn't accept '-' in a test name, so "tgh-3500" runs as tgh_3500.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(StandardSets, EveryListedSetIsCountedAboveAndFoundByName) {
    std::set<std::string> names;
    for (const StandardSet& set : standardSets()) {
        // Compares addresses: the lookup has to return the listed element itself, not an equal
        // copy.
        EXPECT_EQ(findStandardSet(set.name), &set);
        EXPECT_FALSE(set.letters.empty() || set.source.empty()) << set.name;
        names.insert(std::string(set.name));
    }
    EXPECT_EQ(names.size(), standardSets().count) << "a name twice";
    EXPECT_EQ(findStandardSet("GB2312"), nullptr) << "names are matched exactly";
    EXPECT_EQ(findStandardSet(""), nullptr);
}

// What the sets are for: the letters one standard has and another lacks.
TEST(StandardSets, HoldWhatTheOlderStandardsLack) {
    Codes gbHan = lettersOf("gb2312-han");
    EXPECT_EQ(without(lettersOf("tgh-3500"), gbHan), (Codes{0x5570, 0x77AD}));  // 啰 瞭
    EXPECT_EQ(without(lettersOf("tgh-6500"), gbHan).size(), 190u);
    Codes tgh = lettersOf("tgh-8105"), tghLevels12 = lettersOf("tgh-6500");
    EXPECT_TRUE(std::includes(tgh.begin(), tgh.end(), tghLevels12.begin(), tghLevels12.end()));
    // The last element of an ordered set is its largest code.
    EXPECT_EQ(*lettersOf("joyo").rbegin(), 0x20B9Fu);  // 𠮟, the one Joyo kanji above U+FFFF
    Codes symbols = lettersOf("gb2312-symbols");
    for (uint32_t code : {0xFF0Cu, 0x3002u, 0x3001u, 0x201Cu, 0x0410u, 0x2500u})  // ，。、“ А ─
        EXPECT_TRUE(symbols.count(code)) << std::hex << code;
    // Taking the symbols away must leave exactly the Han letters, so the full set has nothing
    // beyond its two halves.
    EXPECT_TRUE(without(lettersOf("gb2312"), symbols) == gbHan);
    Codes punct = lettersOf("cjk-punct");
    for (uint32_t code : {0xFF0Cu, 0x3002u, 0x300Cu, 0x30FBu, 0x3000u})  // ，。「・ and the ideographic space
        EXPECT_TRUE(punct.count(code)) << std::hex << code;
    EXPECT_FALSE(punct.count(0x0410u) || punct.count(0x2500u) || punct.count(0xFF10u)) << "letters, lines, digits are no punctuation";
    Codes hangul = lettersOf("ksx1001-hangul");
    EXPECT_TRUE(*hangul.begin() >= 0xAC00 && *hangul.rbegin() <= 0xD7A3);
}

// The data is what its generator makes from the system's files, where they are installed.
TEST(StandardSets, DataMatchesItsGenerator) {
    for (const char* input : {"/usr/share/unicode/Unihan_OtherMappings.txt.bz2", "/usr/share/unicode/UnicodeData.txt",
                              "/usr/share/i18n/charmaps/GB2312.gz", "/usr/share/i18n/charmaps/BIG5.gz",
                              "/usr/share/i18n/charmaps/EUC-JP.gz", "/usr/share/i18n/charmaps/EUC-KR.gz"})
        if (!fileExists(input)) GTEST_SKIP() << input << " is not installed (unicode-data, locales)";
    TempDir dir;
    std::string generator = std::string(GS_SOURCE_DIR) + "/src/charset/gen_standard_sets.py";
    // The output goes to a temporary directory, leaving the data file in the source tree
    // untouched.
    CommandResult run = runCommand("/usr/bin/python3 " + shellQuote(generator) + " " + shellQuote(dir.file("data.cpp")));
    // An ASSERT, so that a failed run stops here and its output is not read.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The comparison is byte for byte, so even a change in layout or comments counts as a
    // difference.
    EXPECT_TRUE(readFileBytes(dir.file("data.cpp")) ==
                readFileBytes(std::string(GS_SOURCE_DIR) + "/src/charset/standard_sets_data.cpp"))
        << "regenerate src/charset/standard_sets_data.cpp with gen_standard_sets.py";
}

}  // namespace
