#pragma once
#include <cstddef>
#include <cstdint>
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

// Finds the conversions of a string fed to it one byte at a time, holding
// only the conversion being read, so a string handed on as it is decoded
// needs no copy of itself.
struct PrintfScanner {
    // Takes the string's next byte, with where it stands (a line, an offset);
    // true when it ends a conversion: `found` then holds it and `foundAt`
    // where its '%' stood.
    bool take(char byte, uint64_t at) {
        if (state == State::Idle && byte != '%') return false;  // the common case, kept short
        return takeInConversion(byte, at);
    }
    // The string ended: a conversion it left unfinished is none.
    void reset() { state = State::Idle; }
    // Whether no conversion is being read: only a '%' matters then.
    bool idle() const { return state == State::Idle; }

    PrintfConversion found;
    uint64_t foundAt = 0;

  private:
    enum class State { Idle, Flags, Width, Precision, Length };
    bool takeInConversion(char byte, uint64_t at);
    void open(uint64_t at);
    State state = State::Idle;
    bool justOpened = false;  // nothing read since the '%'
    unsigned flags = 0;       // which of "-+ #0'" it has
    uint64_t openedAt = 0;
};

// Calls `found` for each conversion of `text`, with the byte offset of its
// '%'. "%%" and %n print no variable letter and are passed over, as is a '%'
// that starts no conversion.
void findPrintfConversions(std::string_view text,
                           const std::function<void(const PrintfConversion&, size_t offset)>& found);

}  // namespace glyphsmith
