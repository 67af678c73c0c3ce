#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/printf_conversions.h"

using namespace glyphsmith;

namespace {

struct ConversionCase {
    const char* text;
    std::vector<std::string> found;  // each conversion as "OFFSET:CONVERSION:LETTERS"
};

class PrintfConversions : public testing::TestWithParam<ConversionCase> {};

TEST_P(PrintfConversions, GiveTheLettersTheyCanPrint) {
    std::vector<std::string> found;
    findPrintfConversions(GetParam().text, [&found](const PrintfConversion& c, size_t offset) {
        EXPECT_EQ(c.passesText(), c.letters.empty());
        found.push_back(std::to_string(offset) + ":" + c.conversion + ":" + c.letters);
    });
    EXPECT_EQ(found, GetParam().found) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintfConversions,
    testing::Values(
        ConversionCase{"\xE7\x94\xB5\xE9\x87\x8F %d%%", {"7:d:0123456789-"}},  // 电量 %d%%
        ConversionCase{"%i/%u", {"0:i:0123456789-", "3:u:0123456789-"}},
        ConversionCase{"%5.1f\xE2\x84\x83 %e %G", {"0:f:0123456789-.+eE", "9:e:0123456789-.+eE", "12:G:0123456789-.+eE"}},
        ConversionCase{"%x %04X %#x", {"0:x:0123456789abcdef", "3:X:0123456789ABCDEF", "8:x:0123456789abcdefx"}},
        // Flags and length modifiers: a '+' or ' ' flag prints that sign before a number.
        ConversionCase{"%-+5ld|% d|%lld|%zu|%*.*f", {"0:d:0123456789-+", "7:d:0123456789- ", "11:d:0123456789-",
                                                     "16:u:0123456789-", "20:f:0123456789-.+eE"}},
        ConversionCase{"%o %p", {"0:o:01234567", "3:p:0123456789abcdefx"}},
        ConversionCase{"%s: %c", {"0:s:", "4:c:"}},
        // No conversion: a lone or final '%', "%%" (also before a letter), %n, an unknown letter.
        ConversionCase{"100%", {}}, ConversionCase{"%%d %%", {}}, ConversionCase{"%n%k%", {}}, ConversionCase{"", {}}));

}  // namespace
