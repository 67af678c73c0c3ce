// Letters rendered ahead on worker threads: the same glyphs in list order as
// one source gives, the caller's preparation on the workers into what travels
// beside each glyph (a text here), a bounded window, a worker running out of
// memory handed to the caller, and an early stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "render/parallel_glyph_source.h"

using namespace glyphsmith;

namespace {

using TextedGlyphs = ParallelGlyphSource<std::string>;
using Prepare = TextedGlyphs::Prepare;

GlyphSource sourceOf(const std::vector<std::string>& paths, uint32_t size, int32_t bpp) {
    GlyphSource source;
    for (const std::string& path : paths) {
        source.fonts.push_back(std::make_unique<FontRenderer>(path, size, bpp));
        EXPECT_TRUE(source.fonts.back()->ready()) << source.fonts.back()->failure();
    }
    return source;
}

std::vector<uint32_t> codesFrom(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    for (uint32_t code = first; code <= last; ++code) codes.push_back(static_cast<uint32_t>(code));
    return codes;
}

// Latin letters from DejaVu Sans, Han from the fallback, and codes neither has.
std::vector<uint32_t> mixedLetters() {
    std::vector<uint32_t> letters = codesFrom(0x20, 0x7E);
    for (uint32_t code : codesFrom(0x4E00, 0x4F00)) letters.push_back(code);
    for (uint32_t code : codesFrom(0xE000, 0xE010)) letters.push_back(code);
    return letters;
}

void expectSameGlyph(const Glyph& expected, const Glyph& got) {
    EXPECT_EQ(got.image.code, expected.image.code);
    EXPECT_STREQ(got.image.label, expected.image.label);
    EXPECT_EQ(got.image.width, expected.image.width);
    EXPECT_EQ(got.image.boxWidth, expected.image.boxWidth);
    EXPECT_EQ(got.image.rows, expected.image.rows);
    EXPECT_EQ(got.image.rowBytes, expected.image.rowBytes);
    EXPECT_EQ(got.image.ofsX, expected.image.ofsX);
    EXPECT_EQ(got.image.ofsY, expected.image.ofsY);
    EXPECT_EQ(got.bytes, expected.bytes);
    EXPECT_EQ(got.advance, expected.advance);
    EXPECT_EQ(got.rendered, expected.rendered);
    EXPECT_EQ(got.mapped, expected.mapped);
    EXPECT_EQ(got.font, expected.font);
}

struct DepthCase {
    int32_t bpp;
    int32_t workers;
};

class ParallelGlyphs : public testing::TestWithParam<DepthCase> {};

TEST_P(ParallelGlyphs, SameGlyphsInListOrderAsOneSource) {
    const DepthCase c = GetParam();
    GlyphSource one = sourceOf({GS_DEJAVU_SANS, GS_DROID_FALLBACK}, 16, c.bpp);
    GlyphSource many = sourceOf({GS_DEJAVU_SANS, GS_DROID_FALLBACK}, 16, c.bpp);
    std::vector<uint32_t> letters = mixedLetters();
    TextedGlyphs parallel(many, letters, c.workers, Prepare());
    Glyph expected, got;
    std::string text;
    for (uint32_t code : letters) {
        SCOPED_TRACE(code);
        one.render(code, expected);
        EXPECT_EQ(parallel.next(code, got, text), "");
        expectSameGlyph(expected, got);
        EXPECT_EQ(text, "") << "no preparation was asked for";
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndWorkers, ParallelGlyphs,
                         testing::Values(DepthCase{1, 2}, DepthCase{2, 3}, DepthCase{4, 4}, DepthCase{8, 7}));

// The preparation runs on the workers (slow enough here that every worker
// gets letters before the list is done), and on the caller's thread only for
// the letters it rendered itself.
TEST(ParallelGlyphSource, PreparesOnTheWorkerThreads) {
    GlyphSource source = sourceOf({GS_DEJAVU_SANS}, 16, 4);
    std::vector<uint32_t> letters = codesFrom(0x21, 0x7E);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex seenLock;
    std::set<std::thread::id> workers;
    size_t onCaller = 0;
    Prepare prepare = [&](const Glyph& glyph, std::string& text) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        text = "prepared " + std::to_string(glyph.image.code);
        std::lock_guard<std::mutex> guard(seenLock);
        if (std::this_thread::get_id() == caller) ++onCaller;
        else workers.insert(std::this_thread::get_id());
    };
    TextedGlyphs parallel(source, letters, 3, prepare);
    EXPECT_EQ(parallel.workers(), 3u);
    Glyph glyph;
    std::string text;
    for (uint32_t code : letters) {
        EXPECT_EQ(parallel.next(code, glyph, text), "");
        EXPECT_EQ(glyph.image.code, code);
        EXPECT_EQ(text, "prepared " + std::to_string(code));
    }
    std::lock_guard<std::mutex> guard(seenLock);
    EXPECT_EQ(onCaller, parallel.renderedHere());
    EXPECT_LT(onCaller, letters.size() / 2);
    EXPECT_GE(workers.size(), 2u);
    EXPECT_LE(workers.size(), 3u);
}

// Every Han letter of the BMP: the glyphs in flight stay a small window.
TEST(ParallelGlyphSource, KeepsAWindowNotTheList) {
    GlyphSource source = sourceOf({GS_DROID_FALLBACK}, 24, 4);
    std::vector<uint32_t> letters = codesFrom(0x4E00, 0x9FFF);
    TextedGlyphs parallel(source, letters, 4, Prepare());
    EXPECT_LE(parallel.window(), 4u * 256u);  // at most 256 letters a worker, far from the 20,992 of the list
    EXPECT_GE(parallel.window(), 4u * 2u);
    EXPECT_EQ(parallel.window() % parallel.chunkSize(), 0u);
    Glyph glyph;
    std::string text;
    for (uint32_t code : letters) ASSERT_EQ(parallel.next(code, glyph, text), "");
    EXPECT_EQ(glyph.image.code, 0x9FFF);
}

// The one exception a preparation may throw, wherever it ran.
TEST(ParallelGlyphSource, RunningOutOfMemoryOnAWorkerReachesTheCaller) {
    GlyphSource source = sourceOf({GS_DEJAVU_SANS}, 16, 4);
    std::vector<uint32_t> letters = codesFrom(0x21, 0x7E);
    Prepare prepare = [](const Glyph& glyph, std::string&) {
        if (glyph.image.code == 'Q') throw std::bad_alloc();
    };
    TextedGlyphs parallel(source, letters, 3, prepare);
    Glyph glyph;
    std::string text;
    size_t handedOut = 0;
    try {
        for (uint32_t code : letters) {
            parallel.next(code, glyph, text);
            ++handedOut;
        }
        FAIL() << "running out of memory on Q was not passed on";
    } catch (const std::bad_alloc&) {
    }
    EXPECT_LE(handedOut, static_cast<size_t>('Q' - 0x21)) << "nothing from Q on is handed out";
}

// A writer that stops after a few letters of a long list: the workers stop
// with it instead of rendering the rest.
TEST(ParallelGlyphSource, StopsEarlyWhenTheWriterGivesUp) {
    GlyphSource source = sourceOf({GS_DROID_FALLBACK}, 64, 8);
    std::vector<uint32_t> letters = codesFrom(0x4E00, 0x9FFF);
    auto started = std::chrono::steady_clock::now();
    {
        TextedGlyphs parallel(source, letters, 3, Prepare());
        Glyph glyph;
        std::string text;
        for (size_t i = 0; i < 5; ++i) parallel.next(letters[i], glyph, text);
    }
    // All 20,992 letters at 64 px take several seconds on three threads.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// A worker that loses its processor for a long time on one letter: the
// caller's thread renders that chunk itself and the list goes on, with the
// same glyphs.
TEST(ParallelGlyphSource, ALateWorkerDoesNotHoldUpTheList) {
    GlyphSource one = sourceOf({GS_DEJAVU_SANS}, 16, 4);
    GlyphSource many = sourceOf({GS_DEJAVU_SANS}, 16, 4);
    std::vector<uint32_t> letters = codesFrom(0x21, 0x7E);
    const std::thread::id caller = std::this_thread::get_id();
    Prepare prepare = [caller](const Glyph& glyph, std::string& text) {
        if (glyph.image.code == 'K' && std::this_thread::get_id() != caller)
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        text = std::string(glyph.image.label);
    };
    TextedGlyphs parallel(many, letters, 3, prepare);
    auto started = std::chrono::steady_clock::now();
    Glyph expected, got;
    std::string text;
    for (uint32_t code : letters) {
        SCOPED_TRACE(code);
        one.render(code, expected);
        EXPECT_EQ(parallel.next(code, got, text), "");
        expectSameGlyph(expected, got);
        EXPECT_EQ(text, std::string(expected.image.label));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_GE(parallel.renderedHere(), 1u);
}

TEST(ParallelGlyphSource, LettersOutOfOrderAreRefused) {
    GlyphSource source = sourceOf({GS_DEJAVU_SANS}, 16, 4);
    std::vector<uint32_t> letters = codesFrom(0x21, 0x7E);
    TextedGlyphs parallel(source, letters, 2, Prepare());
    Glyph glyph;
    std::string text;
    EXPECT_EQ(parallel.next('B', glyph, text), "glyphs asked for out of list order");
    EXPECT_EQ(parallel.next('!', glyph, text), "") << "the list goes on from where it was";
    EXPECT_EQ(glyph.image.code, '!');
}

TEST(WorkersFor, FewerWorkersForShortLists) {
    const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        int32_t jobs;
        size_t letters;
        int32_t workers;
    } cases[] = {
        {1, 28057, 1}, {4, 28057, 4}, {8, 100, 8}, {8, 20, 2}, {4, 5, 1},
        // The default: one per core, one per 128 letters at most.
        {0, 100000, cores}, {0, 95, 1}, {0, 256, std::min(cores, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jobs) + " jobs, " + std::to_string(c.letters) + " letters");
        EXPECT_EQ(workersFor(c.jobs, c.letters), c.workers);
    }
}

}  // namespace
