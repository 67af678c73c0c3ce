/*
 * Gathers generated C text in one string and writes it out in large blocks. Fixed and filled texts
 * pass through put, which may widen their codes; rows and bitmap literals skip that step.
 */
#include "writers/c_text.h"

#include "writers/bitmap_dump.h"
#include "writers/output_bytes.h"
#include "writers/wide_codes.h"

namespace glyphsmith {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 16;

}  // namespace

void CText::put(std::string_view text) {
    if (wideCodes) {
        const std::string wide = widenedCodeText(text);
        pending += wide;
    } else {
        pending.append(text.data(), text.size());
    }
    flushIfFull();
}

// Fields are filled in first, so widening sees their values too.
void CText::fill(std::string_view text, const std::vector<TextField>& fields) { put(fillText(text, fields)); }

void CText::row(const RowFormat& format, const RowValue* values) {
    appendRow(pending, format, values);
    flushIfFull();
}

void CText::packedBytes(const uint8_t* bytes, int32_t length, const GlyphImage& image) {
    appendPackedBytesText(pending, bytes, length, image);
    flushIfFull();
}

void CText::flushIfFull() {
    // A trigger, not a cap: 65,000 pending bytes plus a 1,000-byte text leave as one block of
    // 66,000.
    if (pending.size() >= kBlockBytes) flush();
}

void CText::flush() {
    flushed += pending.size();
    writeBytes(file, reinterpret_cast<const uint8_t*>(pending.data()), pending.size());
    pending.clear();
}

}  // namespace glyphsmith
