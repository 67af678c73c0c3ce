#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "render/glyph.h"
#include "render/glyph_source.h"

namespace glyphsmith {

// Worker threads worth starting for `letters` letters when `jobs` were asked
// for (0: one per core, but none for a short list); a short list gets fewer,
// and 1 means none at all.
int32_t workersFor(int32_t jobs, size_t letters);

// Renders the letters of a list ahead of the writer on `workers` threads, each
// with its own twin of every font of `source` (own font engine and face over
// the same bytes), runs `prepare` (may be empty) on each finished glyph there
// and hands the glyphs out strictly in list order. At most a fixed window of
// letters is in flight. When the next chunk's worker is late (descheduled by a
// busy system, say), the caller's thread renders that chunk itself with
// `source` (the same glyphs: every renderer draws a letter alike) and the
// others go on. The destructor stops every worker after the chunk it is on
// and joins it; an exception on a worker is thrown again by next().
struct ParallelGlyphSource {
    ParallelGlyphSource(GlyphSource& source, const std::vector<uint16_t>& letters, int32_t workers,
                        GlyphPrepare prepare);
    ~ParallelGlyphSource();
    ParallelGlyphSource(const ParallelGlyphSource&) = delete;
    ParallelGlyphSource& operator=(const ParallelGlyphSource&) = delete;

    // Swaps the next letter's finished glyph into `glyph` (whose storage the
    // worker reuses), or renders it there; `code` must be that letter, as the
    // list orders them.
    void next(uint16_t code, Glyph& glyph);

    size_t window() const { return batches.size() * chunk; }
    size_t chunkSize() const { return chunk; }
    // Letters next() rendered itself because their worker was late.
    size_t renderedHere() const { return here; }

  private:
    // The glyphs of one chunk of letters in flight, rendered by one worker.
    struct Batch {
        std::vector<Glyph> glyphs;
        size_t chunkIndex = 0;
        bool inUse = false;
        bool ready = false;      // its worker has finished it
        bool abandoned = false;  // next() rendered the chunk itself; the worker hands the batch back
    };

    void work(const GlyphSource& source);
    void stop();
    Batch* readyBatchFor(std::unique_lock<std::mutex>& guard, size_t chunkIndex);
    Batch* batchOf(size_t chunkIndex);
    void handBack(Batch& batch);
    void renderHere(uint16_t code, Glyph& glyph);

    GlyphSource& source;
    const std::vector<uint16_t>& letters;
    GlyphPrepare prepare;
    size_t chunk = 1;            // letters a worker takes at once
    size_t chunks = 0;           // chunks in the list
    std::vector<Batch> batches;  // the window: every letter in flight is in one of them
    std::vector<Batch*> freeBatches;
    std::mutex lock;
    std::condition_variable batchFreed;  // a worker waits for a free batch
    std::condition_variable batchReady;  // next() waits for its chunk
    size_t claimedChunks = 0;            // chunks taken, by workers or by next(), in list order
    int32_t waitingForBatch = 0;
    bool consumerWaiting = false;
    bool stopping = false;
    std::exception_ptr failure;          // the first exception a worker met
    // next()'s own: the next letter, the batch it takes letters from (or none
    // while it renders a chunk itself), and how many letters it rendered itself.
    size_t taken = 0;
    Batch* held = nullptr;
    size_t localChunk = SIZE_MAX;
    size_t here = 0;
    std::vector<std::thread> threads;
};

}  // namespace glyphsmith
