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
    size_t i = 0;
    while (i < size) {
        unsigned char lead = bytes[i];
        if (pendingCount != 0 || (scanning && (!conversions.idle() || lead == '%'))) {
            addByte(lead, line);
            ++i;
            continue;
        }
        if (blanksAlone && onlyBlanks) {  // as addOther: a blank is held back, another byte lets them go
            if (blankIndex(lead) >= 0) {
                addByte(lead, line);
                ++i;
                continue;
            }
            onlyBlanks = false;
            releaseBlanks();
        }
        added = true;
        if (lead < 0x80) {  // a run of ASCII straight into the batch, up to a '%' that may begin a conversion
            unsigned char percent = scanning ? '%' : 0x80;
            size_t count = batchCount;  // counted here, as the stores to the batch may not change it
            do {
                batch[count++] = {bytes[i++], line};
                if (count == kBatch) {
                    batchCount = count;
                    handOn();
                    count = 0;
                }
            } while (i < size && bytes[i] < 0x80 && bytes[i] != percent);
            batchCount = count;
            continue;
        }
        uint32_t code;
        size_t length = decodeUtf8(bytes + i, size - i, code);
        if (length == 0) {  // cut by the run's end, or malformed: byte by byte, as addByte reads it
            addByte(lead, line);
            ++i;
            continue;
        }
        hand(code, line);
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
        // U+4E2D gives E4 B8 AD: its top 4 bits, then two groups of 6. All three bytes carry the
        // same line.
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
    if (runCount == 0) return;  // none held (the kinds beyond are used only once the runs are full)
    auto handRun = [this](const BlankRun& run) {
        for (uint64_t n = 0; n < run.count; ++n) hand(run.blank, run.firstLine);
    };
    for (size_t i = 0; i < runCount; ++i) handRun(runs[i]);
    for (const BlankRun& kind : beyond) handRun(kind);
    runCount = 0;
    for (BlankRun& kind : beyond) kind = {};
}

void StringText::flush() {
    if (!added) return;  // nothing to end: every part is as clear() leaves it
    decodePending(true);
    clear();
}

void StringText::handConversion() {
    handOn();  // the letters before it first
    found->conversion(conversions.found, conversions.foundAt);
}

void StringText::endString() {
    if (!added) return;
    decodePending(true);
    restart();
}

void StringText::clear() {
    handOn();
    restart();
}

void StringText::restart() {
    conversions.reset();
    pendingCount = 0;
    if (runCount == kRuns)
        for (BlankRun& kind : beyond) kind = {};  // used only once the runs are full
    runCount = 0;
    added = false;
    onlyBlanks = true;
}

}  // namespace glyphsmith
