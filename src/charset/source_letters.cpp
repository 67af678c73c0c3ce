#include "charset/source_letters.h"

#include "charset/letter_decoder.h"

#include <algorithm>
#include <cstring>

namespace glyphsmith {

namespace {

constexpr unsigned char kBlanks[4] = {' ', '\t', '\r', '\n'};

int blankIndex(unsigned char byte) {
    for (int i = 0; i < 4; ++i)
        if (kBlanks[i] == byte) return i;
    return -1;
}

}  // namespace

void StringText::addOther(unsigned char byte, uint64_t line) {
    if (blanksAlone && onlyBlanks) {
        if (blankIndex(byte) >= 0) {
            holdBlank(byte, line);
            return;
        }
        onlyBlanks = false;
        releaseBlanks();
    }
    pending[pendingCount] = byte;
    pendingLines[pendingCount] = line;
    ++pendingCount;
    decodePending(false);
}

void StringText::addBytes(const unsigned char* bytes, size_t size, uint64_t line) {
    if (size == 0) return;
    if (found == nullptr) {  // nothing is handed on: only that the string holds bytes counts
        added = true;
        return;
    }
    bool scanning = static_cast<bool>(found->conversion);
    size_t i = 0;
    while (i < size) {
        if (pendingCount != 0 || (blanksAlone && onlyBlanks) || (scanning && !conversions.idle())) {
            addByte(bytes[i++], line);
            continue;
        }
        added = true;
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (lead == '%' && scanning) {
                addByte(lead, line);
                ++i;
                continue;
            }
            // A run of ASCII straight into the batch.
            size_t stop = i + 1;
            while (stop < size && bytes[stop] < 0x80 && !(scanning && bytes[stop] == '%')) ++stop;
            while (i < stop) {
                size_t room = std::min(kBatch - batchCount, stop - i);
                for (size_t k = 0; k < room; ++k) batch[batchCount + k] = {bytes[i + k], line};
                batchCount += room;
                i += room;
                if (batchCount == kBatch) handOn();
            }
            continue;
        }
        size_t length = utf8SequenceLength(lead);
        int32_t code = length != 0 && size - i >= length ? utf8SequenceCode(bytes + i, length) : -1;
        if (code < 0) {  // cut by the run's end, or malformed: byte by byte, as addByte reads it
            addByte(lead, line);
            ++i;
            continue;
        }
        hand(static_cast<uint32_t>(code), line);
        i += length;
    }
}

void StringText::addCode(uint32_t code, uint64_t line) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    if (code < 0x80) {
        addByte(static_cast<unsigned char>(code), line);
    } else if (code < 0x800) {
        addByte(static_cast<unsigned char>(0xC0 | (code >> 6)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    } else if (code < 0x10000) {
        addByte(static_cast<unsigned char>(0xE0 | (code >> 12)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    } else {
        addByte(static_cast<unsigned char>(0xF0 | (code >> 18)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)), line);
        addByte(static_cast<unsigned char>(0x80 | (code & 0x3F)), line);
    }
}

// Hands on every letter the pending bytes complete. A byte that starts no
// letter, or starts one the next bytes do not complete, is left out and the
// bytes after it are read again; a letter still incomplete waits for more
// bytes unless the string is `ending`.
void StringText::decodePending(bool ending) {
    while (pendingCount > 0) {
        size_t length = utf8SequenceLength(pending[0]);
        if (length == 0) {
            dropPending(1);
            continue;
        }
        if (pendingCount < length) {
            if (!ending) return;
            dropPending(1);
            continue;
        }
        int32_t code = utf8SequenceCode(pending, length);
        if (code < 0) {
            dropPending(1);
            continue;
        }
        hand(static_cast<uint32_t>(code), pendingLines[0]);
        dropPending(length);
    }
}

void StringText::dropPending(size_t count) {
    for (size_t i = count; i < pendingCount; ++i) {
        pending[i - count] = pending[i];
        pendingLines[i - count] = pendingLines[i];
    }
    pendingCount -= count;
}

void StringText::holdBlank(unsigned char blank, uint64_t line) {
    if (runCount > 0 && runs[runCount - 1].blank == blank) {
        ++runs[runCount - 1].count;
    } else if (runCount < kRuns) {
        runs[runCount++] = {blank, 1, line};
    } else {
        BlankRun& kind = beyond[blankIndex(blank)];
        if (kind.count++ == 0) kind = {blank, 1, line};
    }
}

// The blanks held back, handed on once the text holds more than blanks: each
// run with the line it began on, as often as it came.
void StringText::releaseBlanks() {
    auto handRun = [this](const BlankRun& run) {
        for (uint64_t n = 0; n < run.count; ++n) hand(run.blank, run.firstLine);
    };
    for (size_t i = 0; i < runCount; ++i) handRun(runs[i]);
    for (const BlankRun& kind : beyond) handRun(kind);
    runCount = 0;
    for (BlankRun& kind : beyond) kind = {};
}

void StringText::flush() {
    decodePending(true);
    clear();
}

void StringText::handConversion() {
    handOn();  // the letters before it first
    found->conversion(conversions.found, conversions.foundAt);
}

void StringText::clear() {
    handOn();
    conversions.reset();
    pendingCount = 0;
    runCount = 0;
    for (BlankRun& kind : beyond) kind = {};
    added = false;
    onlyBlanks = true;
}

namespace {

// Where the first malformed sequence starts, or `bytes.size()`. Runs of
// ASCII are passed eight bytes at a time.
size_t firstMalformedOffset(std::string_view bytes) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    for (size_t pos = 0; pos < size;) {
        if (pos + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, text + pos, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                pos += 8;
                continue;
            }
        }
        if (text[pos] < 0x80) {
            ++pos;
            continue;
        }
        size_t length = utf8SequenceLength(text[pos]);
        if (length == 0 || pos + length > size || utf8SequenceCode(text + pos, length) < 0) return pos;
        pos += length;
    }
    return size;
}

}  // namespace

uint64_t firstMalformedLine(std::string_view bytes) {
    size_t offset = firstMalformedOffset(bytes);
    if (offset == bytes.size()) return 0;
    return 1 + static_cast<uint64_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

}  // namespace glyphsmith
