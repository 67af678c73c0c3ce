/*
 * Runs two string converters over one table: cIdentifierFor turns a name into a valid C
 * identifier, and commentSafe makes a text fit for a one-line comment. Each row carries the
 * converter as a function pointer, so a single test body serves both.
 */
#include "writers/c_names.h"

#include <gtest/gtest.h>

#include <string>

using namespace glyphsmith;

namespace {

struct NameCase {
    const char* what;
    std::string (*convert)(const std::string&);
    std::string input;
    std::string expected;
};

class CNamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CNamesTest, Converts) { EXPECT_EQ(GetParam().convert(GetParam().input), GetParam().expected); }

// Replacement works on bytes, so a two-byte letter becomes two underscores. Keywords are looked up
// after replacing: "for." turns into "for_", which is no keyword and gets no second underscore. A
// line feed has to go from comments, or "int x;" behind it would become code. The explicit length
// 5 keeps the zero byte in the input.
INSTANTIATE_TEST_SUITE_P(
    Names, CNamesTest,
    ::testing::Values(
        NameCase{"IdentifierUnchanged", cIdentifierFor, "my_Font9", "my_Font9"},
        NameCase{"IdentifierDash", cIdentifierFor, "font-16", "font_16"},
        NameCase{"IdentifierLeadingDigit", cIdentifierFor, "16px", "_16px"},
        NameCase{"IdentifierOnlyDigit", cIdentifierFor, "9", "_9"},
        NameCase{"IdentifierEmpty", cIdentifierFor, "", "_"},
        NameCase{"IdentifierTwoByteLetter", cIdentifierFor, "\xC3\xA4", "__"},
        NameCase{"IdentifierSpaceAndDot", cIdentifierFor, "a b.c", "a_b_c"},
        NameCase{"IdentifierLeadingUnderscore", cIdentifierFor, "_1", "_1"},
        NameCase{"IdentifierKeyword", cIdentifierFor, "int", "int_"},
        NameCase{"IdentifierNewerKeyword", cIdentifierFor, "_Bool", "_Bool_"},
        NameCase{"IdentifierKeywordAfterReplacing", cIdentifierFor, "for.", "for_"},
        NameCase{"IdentifierGeneratedName", cIdentifierFor, "cmaps", "cmaps_"},
        NameCase{"IdentifierKeywordPrefixUnchanged", cIdentifierFor, "interval", "interval"},
        NameCase{"CommentUnchanged", commentSafe, "DejaVu Sans Bold", "DejaVu Sans Bold"},
        NameCase{"CommentNewline", commentSafe, "Evil\nint x;", "Evil?int x;"},
        NameCase{"CommentOtherControls", commentSafe, std::string("\r\t\x1f\x7f\0", 5), "?????"},
        NameCase{"CommentKeepsHighBytes", commentSafe, "\xE5\xAD\x97 \x80\xFF", "\xE5\xAD\x97 \x80\xFF"},
        NameCase{"CommentKeepsPrintablePunctuation", commentSafe, "a*/b ~", "a*/b ~"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
