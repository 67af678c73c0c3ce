#pragma once
#include <windows.h>

#include <string>

// glyphsmith keeps every argument and file name as UTF-8 inside, on Windows
// too; the wide-character calls of Windows take and give UTF-16. These turn
// one into the other at the call, so the ANSI code page never matters.
// Header only, for the Windows sources of every library.
namespace glyphsmith {

// UTF-16 for a wide-character call. Malformed UTF-8 becomes U+FFFD, which
// names no file that exists.
inline std::wstring wideFromUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
    return wide;
}

// UTF-8 of a text Windows gave; a lone surrogate becomes U+FFFD.
inline std::string utf8FromWide(const wchar_t* wide) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], bytes, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

}  // namespace glyphsmith
