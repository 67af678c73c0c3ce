// The extractors of --strings on small sources: what each kind takes, what it
// leaves out, and the line it gives each letter.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "charset/source_cursor.h"
#include "charset/source_kinds.h"
#include "charset/source_letters.h"
#include "test_support.h"

using namespace glyphsmith;

namespace {

// The letters found, in order, as UTF-8; control codes shown as "^" plus a letter.
std::string lettersOf(SourceKind kind, const std::string& source) {
    std::string shown;
    findSourceLetters(kind, source, {[&shown](uint32_t code, uint64_t) {
        if (code < 0x20) {
            shown.push_back('^');
            code += '@';
        }
        appendUtf8(shown, code);
    }, {}});
    return shown;
}

// `letters` is compared as one string, so order and repeats count as well as which letters are
// found.
struct ExtractCase {
    const char* name;
    SourceKind kind;
    std::string source;
    std::string letters;  // in the order found
};

// Makes gtest print the case title in place of the raw struct.
std::ostream& operator<<(std::ostream& out, const ExtractCase& c) { return out << c.name; }

class Extractors : public testing::TestWithParam<ExtractCase> {};

TEST_P(Extractors, FindTheLettersOfTheText) {
    const ExtractCase& c = GetParam();
    EXPECT_EQ(lettersOf(c.kind, c.source), c.letters);
}

using K = SourceKind;

INSTANTIATE_TEST_SUITE_P(
    Table, Extractors,
    testing::Values(
        ExtractCase{"CCommentsAndNamesLeftOut", K::C, "int ab = 1; // \"x\"\n/* \"y\" */ f(\"中\");", "中"},
        ExtractCase{"CSimpleEscapes", K::C, R"("a\tb\n\"\\\?\'")", "a^Ib^J\"\\?'"},
        ExtractCase{"COctalAndHexBytesFormUtf8", K::C, R"("\344\xB8\xAD" "\xFF!")", "中!"},
        // U+4E2D1 is beyond the BMP: passed on, for the tally to count as skipped
        ExtractCase{"CHexTakesEveryDigit", K::C, R"(L"\x4E2D1" "\x41g")", "\xF1\x8E\x8B\x91" "Ag"},
        ExtractCase{"CUniversalNames", K::C, R"("\u4E2D\U00004E0A\U0001F600")", "中上\xF0\x9F\x98\x80"},
        ExtractCase{"CWideHexIsACodePoint", K::C, R"(L"\x4E2D" u"\x41" U'\x4E0A')", "中A上"},
        ExtractCase{"CPrefixesAndNoPrefixWords", K::C, "u8\"a\" u\"b\" U\"c\" L\"d\" x\"e\"", "abcde"},
        ExtractCase{"CRawStrings", K::C, "R\"(a\\n\"b)\" u8R\"xy(c)\"d)xy\" LR\"(中)\"", "a\\n\"bc)\"d中"},
        ExtractCase{"CMalformedRawIsAString", K::C, "R\"a b(x)a b\"", "a b(x)a b"},
        // Followed by a long comment, so the bytes held reach well beyond both openings.
        ExtractCase{"CRawDelimiterAtMostSixteenBytes", K::C,
                    "R\"0123456789abcdef(a)0123456789abcdef\" R\"0123456789abcdefg(b)0123456789abcdefg\"\n"
                    "// a comment long enough to be read in the same pass as the strings before it\n",
                    "a0123456789abcdefg(b)0123456789abcdefg"},
        ExtractCase{"CCharacterLiterals", K::C, "char c = 'x', q = '\\'', h = '中';", "x'中"},
        ExtractCase{"CDigitSeparatorsAreNoQuotes", K::C, "int n = 1'000'000; char c = 'k';", "k"},
        ExtractCase{"CIncludePragmaErrorLineSkipped", K::C,
                    "#include \"a.h\"\n#  pragma message(\"b\")\n#error \"c\"\n#line 3 \"d\"\n# 4 \"e\"\n#warning \"f\"\n"
                    "#include_next \"g\"\n#import \"h\"\n\"i\"",
                    "i"},
        ExtractCase{"CDefineLiteralsTaken", K::C, "#define T \"标题\"\n#if X\n#define M \"a\" \\\n \"b\"\n#endif", "标题ab"},
        ExtractCase{"CDirectiveCommentSpansLines", K::C, "#include <x> /* \"no\"\n \"no\" */ \"no\"\n\"yes\"", "yes"},
        ExtractCase{"CHashInsideALineIsNoDirective", K::C, "f(); # include \"x\"", "x"},
        ExtractCase{"CLineSplices", K::C, "\"a\\\nb\" \\\n \"c\" // \\\n \"d\"\n\"e\"", "abce"},
        ExtractCase{"CUnterminatedEndsAtTheLine", K::C, "\"ab\nint c; \"d\"", "abd"},
        ExtractCase{"CSplitUtf8OverAdjacentLiterals", K::C, "\"\\xE4\" /* c */ \"\\xB8\\xAD\" x \"\\xB8\"", "中"},
        ExtractCase{"JsonValuesNotKeys", K::Json, R"({"key": "值", "k2" : ["a", {"in": "b"}], "n": 1, "t": true})", "值ab"},
        ExtractCase{"JsonEscapes", K::Json, R"(["\"\\\/\b\f\n\r\t\u4e2D\ud83d\ude00\ud83d!\q"])",
                    "\"\\/^H^L^J^M^I中\xF0\x9F\x98\x80!q"},
        ExtractCase{"JsonKeyAcrossLines", K::Json, "{\"k\"\n  :\n \"v\"}", "v"},
        ExtractCase{"XmlTextAndAttributeValues", K::Xml,
                    "<?xml version=\"1.0\"?><!-- \"c\" --><screen><lv_label text='值' width=\"9\">文本</lv_label></screen>",
                    "值9文本"},
        ExtractCase{"XmlEntities", K::Xml, "<a t=\"&amp;&lt;&gt;&quot;&apos;\">&#x4E2D;&#20013;&nope;&#xZZ;</a>",
                    "&<>\"'中中&nope;&#xZZ;"},
        ExtractCase{"XmlEntityNameAtMostNineBytes", K::Xml, "<a t=\"&#00020013;&#000020013;\">&&#00020013;&#000020013;</a>",
                    "中&#000020013;&中&#000020013;"},
        ExtractCase{"XmlBlankTextLeftOutCdataTaken", K::Xml,
                    "<a>\n  <b/>\n  <![CDATA[<x>&amp;]]>\n</a><!DOCTYPE d [<!ENTITY e \"no\">]>", "^J  <x>&amp;^J"},
        ExtractCase{"XmlCommentInsideText", K::Xml, "<a>前<!-- 不 -->后</a>", "前后"},
        ExtractCase{"PoIdsAndTranslations", K::Gettext,
                    "# 注\n#: a.c:1\nmsgctxt \"境\"\nmsgid \"Save\"\nmsgstr \"存\"\n\nmsgid \"a\"\nmsgid_plural \"b\"\n"
                    "msgstr[0] \"c\"\nmsgstr[1] \"d\"\n#~ msgid \"old\"\n",
                    "Save存abcd"},
        ExtractCase{"PoContinuedLinesAndEscapes", K::Gettext, "msgid \"\"\n\"x\\ty\"\n\"\\344\\xB8\\xAD\\\"\"\nmsgstr \"\"\n\"z\"",
                    "x^Iy中\"z"},
        ExtractCase{"PoHeaderLeftOut", K::Gettext, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain\\n\"\n\nmsgid \"k\"\nmsgstr \"\"",
                    "k"},
        ExtractCase{"PlainTextEveryLetter", K::Other, "\xEF\xBB\xBF" "a中\n", "a中^J"},
        ExtractCase{"ByteOrderMarkIsNoLetter", K::C, "\xEF\xBB\xBF\"a\"", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each letter carries the line it stands on, in every kind.
TEST(Extractors, GiveTheLineOfEachLetter) {
    struct LineCase {
        SourceKind kind;
        std::string source;
        std::vector<std::pair<uint32_t, uint64_t>> found;
    };
    const LineCase cases[] = {
        {K::C, "/* a\n b */\n\"x\"\nR\"(y\nz)\"", {{'x', 3}, {'y', 4}, {'\n', 4}, {'z', 5}}},
        {K::Json, "{\n\"k\":\n\"v\"}", {{'v', 3}}},
        {K::Xml, "<a\nt=\"p\">\n<!--\n-->q</a>", {{'p', 2}, {'\n', 2}, {'q', 4}}},
        {K::Gettext, "msgid \"\"\n\"m\"\nmsgstr \"n\"", {{'m', 2}, {'n', 3}}},
    };
    for (const LineCase& c : cases) {
        std::vector<std::pair<uint32_t, uint64_t>> found;
        findSourceLetters(c.kind, c.source, {[&found](uint32_t code, uint64_t line) { found.emplace_back(code, line); }, {}});
        EXPECT_EQ(found, c.found) << c.source;
    }
}

// Openings that never close, 4 MiB of them: each is read once, not looked
// past to the end of the file again (which took minutes), so every row ends
// well within a second and finds every letter.
struct LargeSourceCase {
    const char* name;
    SourceKind kind;
    std::string start, piece, end;
    size_t lettersPerPiece;
};

std::ostream& operator<<(std::ostream& out, const LargeSourceCase& c) { return out << c.name; }

class LargeSources : public testing::TestWithParam<LargeSourceCase> {};

TEST_P(LargeSources, AreReadInOnePass) {
    const LargeSourceCase& c = GetParam();
    const size_t pieces = (4u << 20) / c.piece.size();
    std::string source = c.start;
    source.reserve(c.start.size() + pieces * c.piece.size() + c.end.size());
    for (size_t i = 0; i < pieces; ++i) source += c.piece;
    source += c.end;
    size_t letters = 0;
    auto began = std::chrono::steady_clock::now();
    findSourceLetters(c.kind, source, {[&letters](uint32_t, uint64_t) { ++letters; }, {}});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(letters, pieces * c.lettersPerPiece);
    // A quadratic path took minutes; the sanitizers' build reads some ten times slower.
    const double limit = GS_SANITIZED ? 10.0 : 1.0;
    EXPECT_LT(seconds, limit) << "4 MiB took " << seconds << " s: a path that reads ahead to the end for every piece";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LargeSources,
    testing::Values(LargeSourceCase{"XmlAmpersandsWithoutSemicolon", K::Xml, "<a>", "&", "</a>", 1},
                    LargeSourceCase{"XmlAmpersandsInAValue", K::Xml, "<a t=\"", "&x", "\"/>", 2},
                    LargeSourceCase{"CRawOpeningsWithoutParenthesis", K::C, "", "R\"x\n", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The last extension alone decides, so "x.c.txt" is no C source. A name that is nothing but an
// extension, such as ".c", has no kind, and a dot in a folder name does not count, whether a slash
// or a backslash follows it.
TEST(SourceKinds, ByExtensionWithoutRegardToCase) {
    const std::pair<const char*, SourceKind> cases[] = {
        {"a/b.c", K::C},       {"x.H", K::C},         {"x.cc", K::C},         {"x.cpp", K::C},     {"x.cxx", K::C},
        {"x.hpp", K::C},       {"x.hh", K::C},        {"x.inc", K::C},        {"x.json", K::Json}, {"x.XML", K::Xml},
        {"x.po", K::Gettext},  {"x.pot", K::Gettext}, {"x.txt", K::Other},    {"x.c.txt", K::Other},
        {".c", K::Other},      {"dir.c/file", K::Other}, {"dir.c\\file", K::Other}, {"x", K::Other},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(sourceKindOf(path), kind) << path;
}

// What a source gives read `chunk` bytes at a time: each letter and each
// printf conversion with its line, in the order handed on.
std::string foundWith(SourceKind kind, const std::string& source, size_t chunk) {
    std::string found;
    LettersFound runs{[&found](const FoundLetter* letters, size_t count) {
                          for (size_t i = 0; i < count; ++i)
                              found += std::to_string(letters[i].code) + "@" + std::to_string(letters[i].line) + " ";
                      },
                      [&found](const PrintfConversion& conversion, uint64_t line) {
                          found += std::string("%") + conversion.conversion + conversion.letters + "@" + std::to_string(line) + " ";
                      }};
    findSourceLetterRuns(kind, inputOf(source, chunk), runs);
    return found;
}

struct ChunkCase {
    const char* name;
    SourceKind kind;
    std::string source;
};

std::ostream& operator<<(std::ostream& out, const ChunkCase& c) { return out << c.name; }

class ChunkEnds : public testing::TestWithParam<ChunkCase> {};

// The source is read a chunk at a time; wherever the chunks end (inside a
// letter, an escape, an entity, a raw string's delimiter, a comment's close,
// a JSON string still undecided between key and value), the letters, their
// order, their lines and the conversions are those of one read.
TEST_P(ChunkEnds, ChangeNothingFound) {
    const ChunkCase& c = GetParam();
    const std::string whole = foundWith(c.kind, c.source, kSourceChunk);
    EXPECT_NE(whole, "");
    for (size_t chunk : {1, 2, 3, 7, 4096}) EXPECT_EQ(foundWith(c.kind, c.source, chunk), whole) << "chunks of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChunkEnds,
    testing::Values(
        ChunkCase{"C", K::C,
                  "\xEF\xBB\xBF#include \"no.h\"\n#define T \"标题 %5.2f\" \\\n \"%-d\"\n/* \"c\" **/ int x = 1'000;\n"
                  "f(u8\"中文\\xE4\\xB8\\xAD\\u4E0A\\n\", L'\\x4E2D', R\"delim(raw\n)\" )delim\", R\"x\nno\");\n"
                  "// line \\\n \"still comment\"\n\"a\\\nb\" \"%%%s%#x\"\n"},
        // Every kind of token where the bytes held reach far beyond it, and its
        // neighbours: a line ended inside a literal and a directive after it,
        // numbers that go on past a point, sign or separator, prefixes, raw
        // openings at and past the delimiter's reach, escapes, splices, comments.
        ChunkCase{"CTokensAmongManyHeld", K::C,
                  "\"open %d\n#pragma \"no\"\n\"x\n  #include \"no.h\"\nv = 1.5\"a\" + 0x1p-3\"b\" + 1'0\"c\" + 12\"d\" + "
                  "1e+5 'e' + 1.R\"(t)\" + 1e+R\"(u)\" + 1'R\"(w)\";\nu8\"f\" L\"\\x4E2D\" u'\\u4E0A' U\"g\" uR\"x\nLR\"(h)\" u8R\"ab(i)ab\"\n"
                  "R\"0123456789abcdef(j)0123456789abcdef\" R\"0123456789abcdefg(k)0123456789abcdefg\"\n"
                  "a/b\"l\" /*m*/ \\ x \"n\" \\\n \"o\" \\\r\n \"p\" # \"q\" \"%\" \"s\" \"\" 'r\n\n"
                  "// a comment long enough to be read in the same pass as the tokens before it\n"},
        ChunkCase{"Json", K::Json,
                  "{\"a long key that spans many chunks of a few bytes\"\n  :\n \"值\\u4e2D\\ud83d\\ude00 %d\",\n"
                  "\"k\": [\"x\\\"y\", \"\\\\\", {\"in\" : \"b\"}], \"last value has no end"},
        ChunkCase{"Xml", K::Xml,
                  "<?xml version=\"1.0\"?>\n<!-- \"c\" - -- -->\n<screen>\n  <lv_label text='值 &amp; &#x4E2D;&#20013;' w=\"9\">"
                  "文本 &nope; &&&;&lt;</lv_label>\n  <![CDATA[<x>]]]>\n<!DOCTYPE d [<!ENTITY e \"no\">]>后 %u</screen>"},
        // Long stretches with an '&' but no ';' near: text and values searched
        // to their end, a newline or the other quote in them.
        ChunkCase{"XmlLongStretchesWithoutSemicolon", K::Xml,
                  "<a t=\"" + std::string(80, '&') + "'\n" + std::string(80, '&') + "\" u='" + std::string(80, '&') +
                      "\"\n&'>" + std::string(80, '&') + "\n" + std::string(80, '&') + "<b/>" + std::string(80, '&') + "z&amp;\n"},
        ChunkCase{"Gettext", K::Gettext,
                  "# 注\n#: a.c:1\nmsgctxt \"境\"\nmsgid \"Save %s\"\nmsgstr \"存\"\n\nmsgid \"\"\nmsgstr \"header\"\n\n"
                  "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\\344\\xB8\\xAD\"\n\"d\"\nmsgstr[10] \"e\"\n"},
        ChunkCase{"Plain", K::Other, "\xEF\xBB\xBF" "a中\n\xF0\x9F\x98\x80 %x\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line MalformedSource gives, or 0 when the source reads through.
uint64_t malformedLineWith(SourceKind kind, const std::string& source, size_t chunk) {
    SourceInput input = inputOf(source, chunk);
    input.checkUtf8 = true;
    try {
        findSourceLetterRuns(kind, input, {[](const FoundLetter*, size_t) {}, {}});
    } catch (const MalformedSource& malformed) {
        return malformed.line;
    }
    return 0;
}

// UTF-8 is checked as the chunks arrive: the first malformed sequence's line,
// wherever a chunk ends, in every kind (a JSON key is checked too).
TEST(SourceText, FirstMalformedLine) {
    const std::pair<std::string, uint64_t> cases[] = {
        {"a\n中\n", 0},
        {std::string("a\0b", 3), 0},  // a zero byte is valid UTF-8
        {"a\nb\n\xD6\xD0", 3},        // GBK
        {"\n\xE4\xB8", 2},             // cut off at the end
        {"\xED\xA0\x80", 1},           // a surrogate
        {"\xC0\x80", 1},                // overlong
        {"{\"k\xFF\"\n:\"v\"}", 1},     // in a key
        {"\"x\"\n\n// \xE4\x41", 3},  // a lead byte whose next byte does not follow
    };
    for (const auto& [source, line] : cases)
        for (SourceKind kind : {K::C, K::Json, K::Xml, K::Gettext, K::Other})
            for (size_t chunk : {1, 2, 3, 7, 4096})
                EXPECT_EQ(malformedLineWith(kind, source, chunk), line) << source << " in chunks of " << chunk;
}

}  // namespace
