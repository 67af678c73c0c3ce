#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/printf_conversions.h"

namespace glyphsmith {

// Receives what an extractor finds in an interface source, with the line
// (from 1) it stands on: each letter of its strings (control codes too: the
// receiver counts and drops them as the other sources do) and, when
// `conversion` is set, each printf conversion a string holds.
struct LetterFound {
    std::function<void(uint32_t code, uint64_t line)> letter;
    std::function<void(const PrintfConversion& conversion, uint64_t line)> conversion;

    void operator()(uint32_t code, uint64_t line) const { letter(code, line); }
};

// The same, for a run of letters at once: the extractors hand them on so,
// which keeps the receiver's counting in one loop of its own. A conversion
// comes after the letters before it.
struct FoundLetter {
    uint32_t code;
    uint64_t line;
};
struct LettersFound {
    std::function<void(const FoundLetter* letters, size_t count)> letters;
    std::function<void(const PrintfConversion& conversion, uint64_t line)> conversion;
};

// The text of one string as it is decoded: its UTF-8 bytes (and the bytes
// that escapes give), each with the line it came from, handed on to `found`
// letter by letter as soon as a letter is complete, and each printf
// conversion as soon as it is read (when `found` takes conversions). Adjacent pieces may add
// to it before it is flushed, so escaped bytes of one letter may span them.
// It holds at most one letter's bytes, so its size does not grow with the
// string. With `blanksAlone` a text of only blanks (space, tab, CR, LF)
// gives nothing: its blanks are held back until another byte comes, as runs
// of one blank (in their order as long as a few runs hold them, then counted
// by kind).
struct StringText {
    explicit StringText(const LettersFound* found = nullptr, bool blanksAlone = false)
        : found(found), scanning(found && found->conversion), blanksAlone(blanksAlone) {}
    ~StringText() { handOn(); }
    StringText(const StringText&) = delete;
    StringText& operator=(const StringText&) = delete;

    void addByte(unsigned char byte, uint64_t line) {
        added = true;
        if (scanning && conversions.take(static_cast<char>(byte), line)) handConversion();
        // The common case first: an ASCII letter that is no held-back blank.
        if (byte < 0x80 && pendingCount == 0 && !(blanksAlone && onlyBlanks)) {
            hand(byte, line);
            return;
        }
        addOther(byte, line);
    }
    // The same for a run of bytes that all stand on `line`: ASCII and whole
    // UTF-8 letters go straight on while nothing is pending.
    void addBytes(const unsigned char* bytes, size_t size, uint64_t line);
    void addBytes(const char* bytes, size_t size, uint64_t line) {
        if (size == 1) addByte(static_cast<unsigned char>(bytes[0]), line);  // the same, without the run's set-up
        else addBytes(reinterpret_cast<const unsigned char*>(bytes), size, line);
    }
    // A code point as UTF-8; a surrogate or a value above U+10FFFF gives nothing.
    void addCode(uint32_t code, uint64_t line);
    // Ends the string: bytes that formed no UTF-8 letter (binary data in a
    // string, a letter cut short) are left out, as is a printf conversion
    // left unfinished; every letter is handed on.
    void flush();
    // Ends the string as flush() does, but its letters may wait to be handed
    // on with the next strings' (a source read by this one StringText alone).
    void endString();
    // Ends the string, handing on the letters it completed and nothing more.
    void clear();
    // Whether no byte was added since the string began.
    bool empty() const { return !added; }

    // Where the letters go from the next string on; nullptr drops them.
    void handTo(const LettersFound* to) {
        if (to != found) handOn();  // the letters waiting go where they were found for
        found = to;
        scanning = found && found->conversion;
    }

  private:
    const LettersFound* found;
    bool scanning;  // whether `found` takes printf conversions
    void addOther(unsigned char byte, uint64_t line);
    void decodePending(bool ending);
    void dropPending(size_t count);
    void releaseBlanks();
    void restart();  // the next string begins: nothing pending, held back or half read
    void hand(uint32_t code, uint64_t line) {
        if (!found) return;
        batch[batchCount++] = {code, line};
        if (batchCount == kBatch) handOn();
    }
    void handOn() {
        if (batchCount > 0 && found) found->letters(batch, batchCount);
        batchCount = 0;
    }
    void handConversion();
    PrintfScanner conversions;
    static constexpr size_t kBatch = 256;
    FoundLetter batch[kBatch];
    size_t batchCount = 0;

    bool blanksAlone;
    bool added = false;
    bool onlyBlanks = true;
    unsigned char pending[4] = {};
    uint64_t pendingLines[4] = {};
    size_t pendingCount = 0;
    void holdBlank(unsigned char blank, uint64_t line);
    struct BlankRun {
        unsigned char blank = 0;
        uint64_t count = 0;
        uint64_t firstLine = 0;
    };
    static constexpr size_t kRuns = 8;
    BlankRun runs[kRuns];
    size_t runCount = 0;
    BlankRun beyond[4];  // the blanks past the runs, by kind: space, tab, CR, LF
};

}  // namespace glyphsmith
