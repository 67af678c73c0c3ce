#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "render/glyph.h"
#include "render/glyph_source.h"

namespace glyphsmith {

// Worker threads worth starting for `letters` letters when `jobs` were asked
// for (0: one per core, but none for a short list); a short list gets fewer,
// and 1 means none at all.
int32_t workersFor(int32_t jobs, size_t letters);

// The scheduling of a ParallelGlyphSource, whatever its glyphs carry: the
// list cut into chunks, a window of slots the chunks in flight are rendered
// into, the worker threads and the caller's place in the list.
struct ParallelSchedule {
    // Renders `code` into slot `slot` with the worker's own twin of the fonts.
    using Fill = std::function<void(GlyphSource& fonts, uint32_t code, size_t slot)>;

    // Where the next letter is: finished in `slot`, or the caller's to render
    // `here`; or why the list cannot go on.
    struct Place {
        size_t slot = 0;
        bool here = false;
        Failure failure;
    };

    // `heavy`: every glyph in flight also holds its stored bitmap, as the writers' storage made it;
    // `texted`: and its C text.
    ParallelSchedule(const GlyphSource& source, const std::vector<uint32_t>& letters, int32_t workers, bool heavy,
                     bool texted = false);
    ~ParallelSchedule();
    ParallelSchedule(const ParallelSchedule&) = delete;
    ParallelSchedule& operator=(const ParallelSchedule&) = delete;

    // Starts the workers on `source`'s fonts; fewer when the system gives fewer threads, maybe none.
    void start(Fill fill);
    // The place of the next letter, which must be `code`. Throws std::bad_alloc when a worker ran out of memory.
    Place next(uint32_t code);

    size_t slots() const { return batches.size() * chunk; }
    size_t chunkSize() const { return chunk; }
    size_t workers() const { return threads.size(); }

  private:
    // One chunk of letters in flight, in the slots from `firstSlot` on.
    struct Batch {
        size_t firstSlot = 0;
        size_t chunkIndex = 0;
        bool inUse = false;
        bool ready = false;      // its worker has finished it
        bool abandoned = false;  // next() rendered the chunk itself; the worker hands the batch back
    };

    void work();
    void stop();
    Batch* readyBatchFor(std::unique_lock<std::mutex>& guard, size_t chunkIndex);
    Batch* batchOf(size_t chunkIndex);
    void handBack(Batch& batch);

    const GlyphSource& source;
    const std::vector<uint32_t>& letters;
    Fill fill;
    size_t wanted = 1;           // worker threads asked for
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
    Failure failure;                     // the first failure a worker met
    bool outOfMemory = false;            // a worker ran out of memory
    // next()'s own: the next letter, the batch it takes letters from (or none
    // while it renders a chunk itself).
    size_t taken = 0;
    Batch* held = nullptr;
    size_t localChunk = SIZE_MAX;
    std::vector<std::thread> threads;
};

// Renders the letters of a list ahead of the caller on `workers` threads, each
// with its own twin of every font of `source` (own font engine and face over
// the same bytes), runs `prepare` (may be empty) on each finished glyph there,
// into the `Extra` that travels with it, and hands the pairs out strictly in
// list order. At most a fixed window of letters is in flight. When the next
// chunk's worker is late (descheduled by a busy system, say), the caller's
// thread renders that chunk itself with `source` (the same glyphs: every
// renderer draws a letter alike) and the others go on. The destructor stops
// every worker after the chunk it is on and joins it. `prepare` reports
// nothing; it may only throw std::bad_alloc, which next() throws again.
template <typename Extra>
struct ParallelGlyphSource {
    using Prepare = std::function<void(const Glyph& glyph, Extra& extra)>;

    // `texted`: `prepare` makes the glyph's C text too, which takes more memory in flight.
    ParallelGlyphSource(GlyphSource& source, const std::vector<uint32_t>& letters, int32_t workers, Prepare prepare,
                        bool texted = false)
        : source(source), prepare(std::move(prepare)),
          schedule(source, letters, workers, static_cast<bool>(this->prepare), texted) {
        items.resize(schedule.slots());
        schedule.start([this](GlyphSource& fonts, uint32_t code, size_t slot) {
            Item& item = items[slot];
            fonts.render(code, item.glyph);
            if (this->prepare) this->prepare(item.glyph, item.extra);
        });
    }

    // Swaps the next letter's finished glyph and its extra into `glyph` and
    // `extra` (whose storage the worker reuses), or renders it there; `code`
    // must be that letter, as the list orders them. Empty, or why the list
    // cannot go on (the fonts did not open again on a worker, say).
    std::string next(uint32_t code, Glyph& glyph, Extra& extra) {
        ParallelSchedule::Place place = schedule.next(code);
        if (!place.failure.empty()) return place.failure;
        if (place.here) {
            source.render(code, glyph);
            if (prepare) prepare(glyph, extra);
            ++here;
            return {};
        }
        Item& item = items[place.slot];
        std::swap(glyph, item.glyph);
        std::swap(extra, item.extra);
        return {};
    }

    // Worker threads running; none when the system gave none (the caller then renders alone).
    size_t workers() const { return schedule.workers(); }
    size_t window() const { return schedule.slots(); }
    size_t chunkSize() const { return schedule.chunkSize(); }
    // Letters next() rendered itself because their worker was late.
    size_t renderedHere() const { return here; }

  private:
    struct Item {
        Glyph glyph;
        Extra extra;
    };

    GlyphSource& source;
    Prepare prepare;
    std::vector<Item> items;    // declared before the schedule: its workers stop before the items go
    ParallelSchedule schedule;
    size_t here = 0;
};

}  // namespace glyphsmith
