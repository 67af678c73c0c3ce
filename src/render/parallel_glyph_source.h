#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "render/glyph.h"
#include "render/glyph_source.h"

namespace glyphsmith {

// Worker threads worth starting for `letters` letters when `jobs` were asked
// for (0: one per core): a short list gets fewer, and 1 means none at all.
int32_t workersFor(int32_t jobs, size_t letters);

// Renders the letters of a list ahead of the writer on `workers` threads, each
// with its own twin of every font of `source` (own font engine and face over
// the same bytes), runs `prepare` (may be empty) on each finished glyph there
// and hands the glyphs out strictly in list order. At most a fixed window of
// letters is in flight. The destructor stops every worker after the glyph it
// is on and joins it; an exception on a worker is thrown again by next().
struct ParallelGlyphSource {
    ParallelGlyphSource(const GlyphSource& source, const std::vector<uint16_t>& letters, int32_t workers,
                        GlyphPrepare prepare);
    ~ParallelGlyphSource();
    ParallelGlyphSource(const ParallelGlyphSource&) = delete;
    ParallelGlyphSource& operator=(const ParallelGlyphSource&) = delete;

    // Swaps the next letter's finished glyph into `glyph` (whose storage the
    // worker reuses); `code` must be that letter, as the list orders them.
    void next(uint16_t code, Glyph& glyph);

    size_t window() const { return slots.size(); }
    size_t chunkSize() const { return chunk; }

  private:
    void work(const GlyphSource& source);
    void stop();
    void takeNextChunk();

    const std::vector<uint16_t>& letters;
    GlyphPrepare prepare;
    // Workers take `chunk` letters at a time; letter i lives in
    // slots[i % slots.size()] (a whole number of chunks) until it is handed out.
    size_t chunk = 1;
    std::vector<Glyph> slots;
    std::vector<char> chunkReady;  // per chunk of the window: rendered, not yet handed out
    std::mutex lock;
    std::condition_variable roomFreed;    // a worker waits for the window to move on
    std::condition_variable glyphReady;   // next() waits for its chunk
    size_t claimed = 0;                   // letters taken by workers, a whole number of chunks
    size_t released = 0;                  // letters whose slots the workers may use again
    int32_t waitingForRoom = 0;
    bool consumerWaiting = false;
    bool stopping = false;
    std::exception_ptr failure;           // the first exception a worker met
    // next()'s own: the next letter and the end of the chunk it holds.
    size_t taken = 0;
    size_t heldEnd = 0;
    std::vector<std::thread> threads;
};

}  // namespace glyphsmith
