#include "charset/gbk.h"

#include <windows.h>

#include <string>

namespace glyphsmith {

namespace {

constexpr UINT kGbkCodePage = 936;

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

GbkText cannotConvert(const std::string& why, size_t at) {
    return {{}, "cannot convert text to GBK: " + why + " at byte " + std::to_string(at)};
}

}  // namespace

// Windows' own code page 936 tables, one character at a time, so the one that
// has no GBK form is named by its place as the POSIX build does.
GbkText utf8ToGbk(std::string_view utf8) {
    std::string gbk;
    gbk.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
        if (at + length > utf8.size()) return cannotConvert("incomplete UTF-8 sequence", at);
        wchar_t wide[2];
        int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + at, static_cast<int>(length),
                                        wide, 2);
        if (units <= 0) return cannotConvert("invalid UTF-8 sequence", at);
        char bytes[4];
        BOOL usedDefault = FALSE;
        int got = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes, nullptr,
                                      &usedDefault);
        if (got <= 0 || usedDefault)
            return {{}, "cannot convert text to GBK: the character at byte " + std::to_string(at) + " has no GBK form"};
        gbk.append(bytes, static_cast<size_t>(got));
        at += length;
    }
    return {gbk, {}};
}

}  // namespace glyphsmith
