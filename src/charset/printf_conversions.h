#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glyphsmith {

// One printf conversion a string holds, such as %d, %-5.2f or %#x.
struct PrintfConversion {
    char conversion = 0;  // d i u o x X e E f F g G a A p c s
    std::string letters;  // the letters it can print; empty for c and s, which print what the code passes
    bool passesText() const { return conversion == 'c' || conversion == 's'; }
};

// Calls `found` for each conversion of `text`, with the byte offset of its
// '%'. "%%" and %n print no variable letter and are passed over, as is a '%'
// that starts no conversion.
void findPrintfConversions(std::string_view text,
                           const std::function<void(const PrintfConversion&, size_t offset)>& found);

}  // namespace glyphsmith
