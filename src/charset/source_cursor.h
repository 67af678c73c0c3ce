#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace glyphsmith {

// Fills `into` with up to `size` bytes of a source from byte `offset` on and
// returns how many it gave, 0 at the end. It may give fewer than asked.
using SourceRead = std::function<size_t(uint64_t offset, char* into, size_t size)>;

// How much of a source is read at a time: the memory a read holds.
constexpr size_t kSourceChunk = 256 << 10;

// Where a source's bytes come from.
struct SourceInput {
    SourceRead read;
    size_t chunk = kSourceChunk;
    // The bytes are checked as they are read: the first that is not part of
    // valid UTF-8 throws MalformedSource before any later byte is looked at.
    bool checkUtf8 = false;
};

// A source held in memory, read `chunk` bytes at a time.
SourceInput inputOf(std::string_view bytes, size_t chunk = kSourceChunk);

struct MalformedSource : std::runtime_error {
    explicit MalformedSource(uint64_t line) : std::runtime_error("not valid UTF-8"), line(line) {}
    uint64_t line;  // where the first malformed sequence starts, from 1
};

// Checks UTF-8 that arrives in pieces; a letter may be split between two.
struct Utf8Check {
    unsigned char carried[4] = {};
    size_t carriedLength = 0;
    uint64_t checked = 0;  // bytes of all pieces before the current one

    // The offset in the whole text of the first malformed sequence the piece
    // holds (or completes), or -1 when there is none yet.
    int64_t check(const unsigned char* bytes, size_t size);
    // The text is complete: a letter still cut off is malformed.
    int64_t finish() const { return carriedLength > 0 ? static_cast<int64_t>(checked - carriedLength) : -1; }
};

// A set of bytes a lexer stops at; the bytes between are passed as a run.
struct ByteSet {
    bool has[256] = {};

    // The bytes of `bytes`.
    static constexpr ByteSet of(std::string_view bytes) {
        ByteSet set;
        for (char c : bytes) set.has[static_cast<unsigned char>(c)] = true;
        return set;
    }
    // The bytes `test` is true of.
    template <typename Test>
    static constexpr ByteSet where(Test test) {
        ByteSet set;
        for (int b = 0; b < 256; ++b) set.has[b] = test(static_cast<unsigned char>(b));
        return set;
    }
};

// A read position in a source that counts its lines. It holds one chunk of
// the source and a few bytes beyond, so a lexer may look up to kLookahead
// bytes ahead of the read position; runs of bytes are taken from here() and
// span(), which a chunk's end cuts.
struct SourceCursor {
    static constexpr size_t kLookahead = 64;

    explicit SourceCursor(const SourceInput& input, uint64_t start = 0);
    SourceCursor(const SourceCursor&) = delete;
    SourceCursor& operator=(const SourceCursor&) = delete;

    uint64_t line = 1;

    bool done() { return pos == end && !fill(1); }
    // Whether `need` bytes (at most kLookahead) from the read position on are held, reading them when they are not.
    bool holds(size_t need) { return end - pos >= need || fill(need); }
    // The byte `ahead` places on (below kLookahead), '\0' past the end.
    char peek(size_t ahead = 0) {
        if (end - pos <= ahead && !fill(ahead + 1)) return '\0';
        return buffer[pos + ahead];
    }
    bool startsWith(std::string_view word) {
        if (end - pos < word.size() && !fill(word.size())) return false;
        return std::memcmp(&buffer[pos], word.data(), word.size()) == 0;
    }
    // The byte at the read position, moved past; '\0' at the end.
    char take() {
        if (pos == end && !fill(1)) return '\0';
        char c = buffer[pos++];
        if (c == '\n') ++line;
        return c;
    }
    void skip(size_t count);
    // Moves past the next `close` (below kLookahead bytes), or to the end of
    // the source when there is none.
    void skipPast(std::string_view close);

    // The bytes from the read position to the end of those held, at least
    // one unless the source has ended.
    const char* here() const { return buffer.data() + pos; }
    size_t span() {
        if (pos == end) fill(1);
        return end - pos;
    }
    // Moves `count` bytes of span() on, none of them a newline.
    void advance(size_t count) { pos += count; }
    // Moves `count` bytes of span() on, `newlines` of them newlines (a lexer
    // that read them with a pointer counted them).
    void moveOn(size_t count, uint64_t newlines) {
        pos += count;
        line += newlines;
    }
    // How many bytes of span() come before one of `stops`.
    size_t runOutside(const ByteSet& stops) {
        size_t n = span();
        const auto* bytes = reinterpret_cast<const unsigned char*>(here());
        size_t k = 0;
        while (k < n && !stops.has[bytes[k]]) ++k;
        return k;
    }
    // The same, counting the newlines.
    void advanceCounting(size_t count);

    // Where the read position stands in the source.
    uint64_t offset() const { return start + pos; }
    // Puts the read position at `offset` (the line count is left as it is).
    void seek(uint64_t offset);

    // How far ahead the next `wanted` stands when it is less than `within`
    // bytes away (within <= kLookahead), or -1. Bytes searched once for the
    // same byte are not searched again, so asking at every position costs
    // one pass in all.
    ptrdiff_t distanceTo(char wanted, size_t within) {
        if (wanted == soughtByte) {
            if (clearUntil >= offset() + within) return -1;  // searched already: none so near
            if (soughtAt >= 0 && static_cast<uint64_t>(soughtAt) >= offset() && end - pos >= within) {  // found already
                uint64_t distance = static_cast<uint64_t>(soughtAt) - offset();
                return distance < within ? static_cast<ptrdiff_t>(distance) : -1;
            }
        }
        return distanceInHeld(wanted, within);
    }
    // Where the next `wanted` among the bytes held stands, or the end of
    // those held when none does: no `wanted` comes before. Shares what it
    // searched with distanceTo.
    uint64_t nextHeld(char wanted) {
        if (wanted == soughtByte && soughtAt >= 0 && static_cast<uint64_t>(soughtAt) >= offset())
            return static_cast<uint64_t>(soughtAt);  // found already, not passed yet
        return searchHeld(wanted);
    }

  private:
    // Makes at least `need` bytes from the read position available; false
    // when the source ends first (those there are stay available).
    bool fill(size_t need);
    ptrdiff_t distanceInHeld(char wanted, size_t within);
    uint64_t searchHeld(char wanted);
    void fail(int64_t offset);

    const SourceInput& input;
    std::vector<char> buffer;
    size_t pos = 0;
    size_t end = 0;
    uint64_t start = 0;  // the source offset of buffer[0]
    bool ended = false;
    Utf8Check utf8;

    char soughtByte = '\0';
    uint64_t clearUntil = 0;             // no soughtByte from the read position up to here
    int64_t soughtAt = -1;               // where it was found, when it was
};

}  // namespace glyphsmith
