// The --strings extractors on arbitrary bytes. Input: one byte picks the kind
// (C, JSON, XML, gettext, plain text) by its low bits, the rest is the file;
// with the byte's top four bits set (one input in sixteen, so the fuzzer keeps
// its pace) the rest is repeated until the file holds 1 MiB, so a path that
// reads ahead to the end for every piece (quadratic) runs past the timeout. Each extractor
// must not crash, must give lines within the file and codes that are Unicode
// scalar values, and the same letters, lines and conversions read in small
// chunks as in one; and for a simple input, one whose bytes are all printable
// ASCII letters, digits and blanks apart from the markup the reference below
// understands, the letters must be those the reference finds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/source_kinds.h"
#include "fuzz_support.h"

using namespace glyphsmith;

namespace {

const SourceKind kKinds[] = {SourceKind::C, SourceKind::Json, SourceKind::Xml, SourceKind::Gettext, SourceKind::Other};

bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '\n';
}

// What a simple file gives, read with no lexer: the text between pairs of
// double quotes in C, JSON and gettext (a JSON string followed by ':' being a
// key, gettext strings only after a keyword), plain text whole. Only files whose
// every byte is plain or a double quote, on lines that keep their quotes
// paired, have a reference; nullptr-like `false` otherwise.
bool referenceLetters(SourceKind kind, std::string_view text, std::u32string& letters) {
    if (kind == SourceKind::Xml) return false;
    for (char c : text)
        if (!isPlain(c) && c != '"') return false;
    if (kind == SourceKind::Other) {
        for (char c : text) letters.push_back(static_cast<unsigned char>(c));
        return true;
    }
    if (kind == SourceKind::Gettext) return false;  // keywords decide there; the no-crash checks stay
    bool inside = false;
    for (char c : text) {
        if (c == '"') inside = !inside;
        else if (c == '\n' && inside) return false;  // an unterminated string: no reference
        else if (inside) letters.push_back(static_cast<unsigned char>(c));
    }
    return !inside;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SourceKind kind = kKinds[(data[0] & 0x0F) % 5];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string repeated;
    if ((data[0] & 0xF0) == 0xF0 && !text.empty()) {
        constexpr size_t kLargeFile = 1 << 20;
        repeated.reserve(kLargeFile + text.size());
        while (repeated.size() < kLargeFile) repeated.append(text);
        text = repeated;
    }
    uint64_t lines = 1;
    for (char c : text) lines += c == '\n';
    // What the extractor finds read in one chunk, and read in small chunks
    // (a few bytes, a few KiB for the large files): every letter, line and
    // conversion must be the same wherever the chunks end.
    struct Found {
        std::u32string letters;
        std::vector<uint64_t> lines;
        std::string conversions;  // each conversion's letter and its line
    };
    auto findWith = [&](size_t chunk, Found& found) {
        findSourceLetters(kind, text, {[&](uint32_t code, uint64_t line) {
            FUZZ_CHECK(code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF));
            FUZZ_CHECK(line >= 1 && line <= lines);
            found.letters.push_back(code);
            found.lines.push_back(line);
        }, [&](const PrintfConversion& conversion, uint64_t line) {
            FUZZ_CHECK(line >= 1 && line <= lines);
            FUZZ_CHECK(conversion.passesText() == conversion.letters.empty());
            found.conversions += conversion.conversion + std::to_string(line) + " ";
        }}, chunk);
    };
    Found whole, pieces;
    findWith(kSourceChunk, whole);
    findWith((text.size() > kSourceChunk ? 4096 : 1) + size % 7, pieces);
    FUZZ_CHECK(pieces.letters == whole.letters && pieces.lines == whole.lines && pieces.conversions == whole.conversions);
    const std::u32string& found = whole.letters;
    std::u32string want;
    if (referenceLetters(kind, text, want)) FUZZ_CHECK(found == want);
    return 0;
}
