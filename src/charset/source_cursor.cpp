/*
 * Gives lexers a sliding window over a source that is read chunk by chunk. When a lexer needs more
 * bytes than are held, fill() moves the unread rest to the front if room is short, reads on and,
 * if asked, runs the new bytes through Utf8Check before they become visible. A malformed sequence
 * ends in an exception carrying its line. Search results are kept as source offsets, not buffer
 * positions, so they survive such moves.
 */
#include "charset/source_cursor.h"

#include <algorithm>

#include "charset/letter_decoder.h"

namespace glyphsmith {

SourceInput inputOf(std::string_view bytes, size_t chunk) {
    SourceInput input;
    input.chunk = chunk;
    // Only the view is captured, so the memory behind it must outlive the returned input.
    input.read = [bytes](uint64_t offset, char* into, size_t size) -> size_t {
        if (offset >= bytes.size()) return 0;
        size_t n = std::min<uint64_t>(size, bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, n);
        return n;
    };
    return input;
}

int64_t Utf8Check::check(const unsigned char* bytes, size_t size) {
    size_t pos = 0;
    if (carriedLength > 0) {
        size_t length = utf8SequenceLength(carried[0]);
        while (carriedLength < length && pos < size) carried[carriedLength++] = bytes[pos++];
        if (carriedLength < length) {
            checked += size;
            return -1;
        }
        // The letter began in an earlier piece. With checked at 100, two bytes carried and one
        // taken here to complete a length of 3, pos is 1 and the start is 100 - (3 - 1) = 98.
        uint64_t at = checked - (length - pos);
        if (utf8SequenceCode(carried, length) < 0) return static_cast<int64_t>(at);
        carriedLength = 0;
    }
    while (pos < size) {
        if (size - pos >= 8) {  // runs of ASCII eight bytes at a time
            uint64_t word;
            std::memcpy(&word, bytes + pos, 8);
            uint64_t high = word & 0x8080808080808080ull;
            if (high == 0) {
                pos += 8;
                continue;
            }
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // In little-endian order the lowest set bit belongs to the earliest byte. If byte 3 is
            // the first non-ASCII one, 31 zero bits trail and 31 / 8 skips 3 bytes.
            if ((high & 0x80) == 0) {  // the ASCII before the first byte with its top bit set, at once
                pos += static_cast<size_t>(__builtin_ctzll(high)) / 8;
                continue;
            }
#endif
        }
        if (bytes[pos] < 0x80) {
            ++pos;
            continue;
        }
        uint32_t code;
        if (size_t length = decodeUtf8(bytes + pos, size - pos, code); length > 0) {
            pos += length;
            continue;
        }
        // decodeUtf8 gives 0 for malformed and cut sequences alike. A three-byte lead with three
        // bytes left is malformed; with two left it is carried over.
        size_t length = utf8SequenceLength(bytes[pos]);
        if (length == 0 || size - pos >= length) return static_cast<int64_t>(checked + pos);
        for (carriedLength = 0; pos < size; ++pos) carried[carriedLength++] = bytes[pos];  // completed by the next piece
        break;
    }
    checked += size;
    return -1;
}

namespace {

uint64_t newlinesIn(const char* bytes, size_t size) {
    uint64_t lines = 0;
    const char* stop = bytes + size;
    while (const void* found = std::memchr(bytes, '\n', static_cast<size_t>(stop - bytes))) {
        ++lines;
        bytes = static_cast<const char*>(found) + 1;
    }
    return lines;
}

}  // namespace

SourceCursor::SourceCursor(const SourceInput& input, uint64_t start)
    : input(input), buffer(std::max<size_t>(input.chunk, 1) + kLookahead), start(start) {}

bool SourceCursor::fill(size_t need) {
    while (end - pos < need) {
        if (ended) return false;
        // Fewer than `need` bytes are unread here, so moving them to the front frees space for a
        // full chunk behind them. This invalidates pointers taken from here().
        if (pos > 0 && (pos == end || buffer.size() - end < input.chunk)) {
            std::memmove(buffer.data(), buffer.data() + pos, end - pos);  // fewer than kLookahead bytes
            start += pos;
            end -= pos;
            pos = 0;
        }
        size_t room = buffer.size() - end;
        size_t got = input.read(start + end, buffer.data() + end, std::min(std::max<size_t>(input.chunk, 1), room));
        if (got == 0) {
            ended = true;
            if (input.checkUtf8) {
                int64_t bad = utf8.finish();
                if (bad >= 0) fail(bad);
            }
            return end - pos >= need;
        }
        if (input.checkUtf8) {
            // Checked before `end` grows, so a lexer never sees bytes of a piece found malformed;
            // fail() throws and does not return.
            int64_t bad = utf8.check(reinterpret_cast<const unsigned char*>(buffer.data() + end), got);
            if (bad >= 0) fail(bad);
        }
        end += got;
    }
    return true;
}

// The line is counted only now, from the source's start: the error is rare.
void SourceCursor::fail(int64_t offset) {
    uint64_t lines = 1;
    std::vector<char> piece(std::max<size_t>(input.chunk, 1));
    for (uint64_t at = 0; at < static_cast<uint64_t>(offset);) {
        size_t got = input.read(at, piece.data(), std::min<uint64_t>(piece.size(), static_cast<uint64_t>(offset) - at));
        if (got == 0) break;
        lines += newlinesIn(piece.data(), got);
        at += got;
    }
    throw MalformedSource(lines);
}

void SourceCursor::advanceCounting(size_t count) {
    line += newlinesIn(&buffer[pos], count);
    pos += count;
}

void SourceCursor::skip(size_t count) {
    while (count > 0) {
        size_t n = std::min(span(), count);
        if (n == 0) return;
        advanceCounting(n);
        count -= n;
    }
}

void SourceCursor::skipPast(std::string_view close) {
    for (;;) {
        size_t n = span();
        if (n == 0) return;
        const void* found = std::memchr(here(), close[0], n);
        if (found == nullptr) {
            advanceCounting(n);
            continue;
        }
        // The pointer becomes a count before startsWith() runs, since that may refill the buffer
        // and move its bytes.
        advanceCounting(static_cast<size_t>(static_cast<const char*>(found) - here()));
        if (startsWith(close)) {
            skip(close.size());
            return;
        }
        take();
    }
}

void SourceCursor::seek(uint64_t offset) {
    // An offset still held, the end included, costs no read. Otherwise the buffer is emptied and
    // the next access reads from there.
    if (offset >= start && offset <= start + end) {
        pos = static_cast<size_t>(offset - start);
        return;
    }
    start = offset;
    pos = end = 0;
    ended = false;
}

uint64_t SourceCursor::searchHeld(char wanted) {
    uint64_t at = offset();
    if (wanted != soughtByte) {
        soughtByte = wanted;
        clearUntil = 0;
        soughtAt = -1;
    }
    if (soughtAt >= 0 && static_cast<uint64_t>(soughtAt) >= at) return static_cast<uint64_t>(soughtAt);
    uint64_t limit = start + end;
    // Resumes where the last search stopped: if 100 bytes were searched in vain and 50 more
    // arrived, only those 50 are scanned.
    uint64_t from = std::max(at, clearUntil);
    if (from < limit) {
        const char* first = &buffer[from - start];
        if (const void* found = std::memchr(first, wanted, static_cast<size_t>(limit - from))) {
            soughtAt = static_cast<int64_t>(from + static_cast<uint64_t>(static_cast<const char*>(found) - first));
            clearUntil = static_cast<uint64_t>(soughtAt);
            return clearUntil;
        }
        clearUntil = limit;
    }
    return std::max(at, clearUntil);
}

ptrdiff_t SourceCursor::distanceInHeld(char wanted, size_t within) {
    holds(within);
    uint64_t next = nextHeld(wanted);
    // nextHeld() returns the end of the held bytes when it finds nothing, so the offset alone
    // proves no match. A soughtAt already passed lies before the read position and cannot equal
    // it.
    bool found = soughtAt >= 0 && static_cast<uint64_t>(soughtAt) == next;
    uint64_t distance = next - offset();
    return found && distance < within ? static_cast<ptrdiff_t>(distance) : -1;
}

}  // namespace glyphsmith
