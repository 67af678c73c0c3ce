/*
 * Runs one font writer inside the test process and gathers all it produced into a WriterRun. The
 * set-up opens the fonts, turns the text into its letters and wraps the renderer as the glyph
 * stream; the writer then fills two temporary files, which are read back once it returns. Trouble
 * in the helpers is thrown as std::runtime_error, while the writer's own failure stays in the
 * report for the test to examine. Tests can pick numbers out of the returned bytes with the
 * little-endian reader.
 */
#include "writer_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "charset/letter_list.h"
#include "writers/font_writer.h"
#include "writers/descriptor_cache.h"

using namespace glyphsmith;

namespace {

// Closing a tmpfile stream also deletes the file, so owning it this way cleans up when a helper
// throws.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contentOf(std::FILE* file) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Going back to the start also makes the switch from writing to reading valid, which C
    // requires on an update stream. An empty file skips the read and gives an empty string.
    std::fseek(file, 0, SEEK_SET);
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("short read of a temporary file");
    return bytes;
}

std::vector<uint32_t> lettersOf(const std::string& text) {
    LetterTally tally;
    tally.add(text.data(), text.size());
    // The sources are left empty, so the letters come from the text alone.
    LetterList list = buildLetterList(tally, LetterSources{});
    if (list.malformed || list.codes.empty()) throw std::runtime_error("no letters to write in the test text");
    return list.codes;
}

std::unique_ptr<FontRenderer> openFont(const std::string& path, uint32_t size, int32_t bpp) {
    auto renderer = std::make_unique<FontRenderer>(path, size, bpp);
    if (!renderer->ready()) throw std::runtime_error("test font not ready: " + renderer->failure().why);
    return renderer;
}

}  // namespace

WriterRun runWriter(WriterKind kind, const std::string& fontPath, const std::string& text, uint32_t size,
                    int32_t bpp, const std::string& objectName, const WriterFonts& fonts) {
    GlyphSource source;
    source.advance = fonts.advance;
    // The main font goes first and the fallbacks follow in the order given; the font names below
    // are collected in that same order.
    source.fonts.push_back(openFont(fontPath, size, bpp));
    for (const std::string& fallback : fonts.fallbacks) source.fonts.push_back(openFont(fallback, size, bpp));
    FontFacts facts;
    for (const auto& font : source.fonts) facts.fontNames.push_back(font->fontName());
    facts.objectName = objectName;
    facts.size = static_cast<int32_t>(size);
    facts.bpp = bpp;
    facts.cacheEntries = kDefaultCacheEntries;
    facts.compress = fonts.compress;
    facts.readFunction = fonts.readFunction;
    // The source is captured by reference, so it must outlive the writeFont call. The stored
    // bitmap is left untouched here, and the empty string returned means no failure.
    GlyphStream glyphs = [&source](uint32_t code, Glyph& glyph, StoredBitmap&) {
        source.render(code, glyph);
        return std::string();
    };
    std::vector<uint32_t> letters = lettersOf(text);

    File cFile(std::tmpfile()), binFile(std::tmpfile());
    WriterRun run;
    // For the text "CA " the letters are taken in code order: space, A, C. Each label is that of
    // the letter before, so the record reads "1: 2:  3:A end".
    WalkProgress progress{[&run](int32_t step, const char* label) {
                              run.progress += std::to_string(step) + ":" + label + " ";
                          },
                          [&run] { run.progress += "end"; }};
    // Capturing starts after the set-up, so it holds only what is printed while the writer runs.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const FontForm& form =
        kind == WriterKind::Array
            ? fontFormFor(OutputForm::Array, BinLevel::Level0)
            : fontFormFor(OutputForm::External, kind == WriterKind::BinLevel0 ? BinLevel::Level0 : BinLevel::Level1);
    run.report = writeFont(form, FontFiles{cFile.get(), binFile.get()}, facts, letters, glyphs, progress);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    run.c = contentOf(cFile.get());
    run.bin = contentOf(binFile.get());
    return run;
}

uint32_t readLittleEndian(const std::string& data, size_t offset, int bytes) {
    uint32_t value = 0;
    // Goes from the highest byte down: bytes 34 12 (hex) give 0x12, then 0x1234. The cast keeps
    // bytes from 0x80 up from being sign-extended, and at() throws when the data is too short. The
    // result holds at most four bytes.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data.at(offset + i));
    return value;
}
