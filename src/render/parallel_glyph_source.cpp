#include "render/parallel_glyph_source.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "render/thread_signals.h"
#include "render/thread_stacks.h"

namespace glyphsmith {

namespace {

// A worker costs a thread and a face per font: by default one is started per
// this many letters at most, below which it does not pay for itself (95
// letters at 64 px are done sooner on one thread); an explicit -j gets its
// workers down to this many letters each.
constexpr size_t kLettersPerDefaultWorker = 128;
constexpr size_t kLettersPerWorker = 8;
// The window's glyphs take about this much memory per worker. A window of
// a few milliseconds of every worker's output keeps them going while the
// writer's thread or the worker of the next chunk waits for a processor on
// a busy machine: 256 letters a worker took a GB 2312 24 px run from 77 to
// 69 ms at a load of 12 against 64, and 1,024 gained nothing more.
constexpr size_t kWindowBytesPerWorker = size_t{4} << 20;
constexpr size_t kLeastLettersPerWorker = 2;
constexpr size_t kMostLettersPerWorker = 256;
// When each glyph in flight also carries its C text (some eight characters a
// bitmap byte), fewer: every text is new memory to the worker that writes it,
// and a GB 2312 16 px -c run took 38 ms with 256 against 32 ms with 32.
constexpr size_t kMostTextedLettersPerWorker = 32;
constexpr size_t kLargestChunk = 16;
// A worker's stack: FreeType's rasterisers and hinting interpreters keep
// their large state on the heap and take a few tens of KiB here at most.
constexpr size_t kWorkerStackBytes = size_t{1} << 20;

// What one glyph in flight may hold: its bitmap, and its C text, which takes
// about eight characters a bitmap byte.
size_t glyphBytesEstimate(const GlyphSource& source, bool prepared) {
    const FontRenderer& font = *source.fonts.front();
    size_t bitmap = static_cast<size_t>(font.size()) * font.size() * static_cast<size_t>(font.bpp()) / 8;
    return 256 + bitmap * (prepared ? 9 : 1);
}

size_t lettersInFlightPerWorker(const GlyphSource& source, bool prepared, bool texted) {
    return std::clamp(kWindowBytesPerWorker / glyphBytesEstimate(source, prepared), kLeastLettersPerWorker,
                      texted ? kMostTextedLettersPerWorker : kMostLettersPerWorker);
}

// Letters a worker takes at once: few locks per letter, yet enough chunks
// that every worker has some to do.
size_t chunkFor(size_t letters, size_t workers, size_t perWorker) {
    return std::clamp(letters / (workers * 8), size_t{1}, std::min(kLargestChunk, std::max<size_t>(1, perWorker / 2)));
}

// Chunks in the window: each worker's share of letters in flight, at least two chunks each, no more than the list.
size_t windowChunksFor(size_t letters, size_t workers, size_t perWorker, size_t chunk) {
    size_t chunks = std::max(2 * workers, (workers * perWorker + chunk - 1) / chunk);
    return std::max<size_t>(1, std::min(chunks, (letters + chunk - 1) / chunk));
}

// Every font of `source` again in `twin`, with engines and faces of this
// thread's own; empty, or why one did not open.
std::string twinOf(const GlyphSource& source, GlyphSource& twin) {
    twin.advance = source.advance;
    for (const auto& font : source.fonts) {
        std::unique_ptr<FontRenderer> copy = font->twin();
        if (!copy->ready()) return "a worker thread could not open the font again: " + copy->failure().why;
        twin.fonts.push_back(std::move(copy));
    }
    return {};
}

}  // namespace

int32_t workersFor(int32_t jobs, size_t letters) {
    size_t wanted = jobs > 0 ? static_cast<size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
    size_t useful = std::max<size_t>(1, letters / (jobs > 0 ? kLettersPerWorker : kLettersPerDefaultWorker));
    return static_cast<int32_t>(std::min(wanted, useful));
}

ParallelSchedule::ParallelSchedule(const GlyphSource& source, const std::vector<uint32_t>& letters, int32_t workers,
                                   bool heavy, bool texted)
    : source(source), letters(letters) {
    const size_t count = static_cast<size_t>(std::max(1, workers));
    const size_t perWorker = lettersInFlightPerWorker(source, heavy, texted);
    chunk = chunkFor(letters.size(), count, perWorker);
    chunks = (letters.size() + chunk - 1) / chunk;
    batches.resize(windowChunksFor(letters.size(), count, perWorker, chunk));
    for (size_t i = 0; i < batches.size(); ++i) {
        batches[i].firstSlot = i * chunk;
        freeBatches.push_back(&batches[i]);
    }
    wanted = count;
}

void ParallelSchedule::start(Fill fillSlot) {
    fill = std::move(fillSlot);
    SignalsHeldForNewThreads held;
    ThreadStacksOfSize stacks(kWorkerStackBytes);
    try {
        threads.reserve(wanted);
        while (threads.size() < wanted) threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for still give the same glyphs; none leaves the caller to render alone.
    } catch (const std::bad_alloc&) {
        stop();
        throw;
    }
}

ParallelSchedule::~ParallelSchedule() { stop(); }

void ParallelSchedule::stop() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    batchFreed.notify_all();
    batchReady.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

// Reads only the fonts' shared bytes and settings of `source`, which the
// caller may be rendering with at the same time.
void ParallelSchedule::work() {
    std::unique_lock<std::mutex> guard(lock, std::defer_lock);
    try {
        GlyphSource own;
        std::string unopened = twinOf(source, own);
        guard.lock();
        if (!unopened.empty()) {
            if (failure.empty()) failure = unopened;
            stopping = true;
        }
        while (!stopping && claimedChunks < chunks) {
            if (freeBatches.empty()) {
                ++waitingForBatch;
                batchFreed.wait(guard);
                --waitingForBatch;
                continue;
            }
            Batch& batch = *freeBatches.back();
            freeBatches.pop_back();
            batch = Batch{batch.firstSlot, claimedChunks++, true, false, false};
            guard.unlock();
            const size_t first = batch.chunkIndex * chunk;
            const size_t end = std::min(first + chunk, letters.size());
            for (size_t i = first; i < end; ++i) fill(own, letters[i], batch.firstSlot + (i - first));
            guard.lock();
            batch.ready = true;
            if (batch.abandoned) handBack(batch);
            else if (consumerWaiting) batchReady.notify_one();
        }
    } catch (const std::bad_alloc&) {
        if (!guard.owns_lock()) guard.lock();
        outOfMemory = true;
        stopping = true;
    }
    if (!stopping) return;
    if (guard.owns_lock()) guard.unlock();
    batchFreed.notify_all();
    batchReady.notify_all();
}

// Called with the lock held. Workers waiting for a batch are woken once a
// quarter of the window is free, not for every batch: waking a thread costs
// the writer's thread more than handing out the letters of a batch.
void ParallelSchedule::handBack(Batch& batch) {
    batch.inUse = false;
    freeBatches.push_back(&batch);
    if (waitingForBatch > 0 && freeBatches.size() >= std::max<size_t>(1, batches.size() / 4)) batchFreed.notify_all();
}

// Called with the lock held.
ParallelSchedule::Batch* ParallelSchedule::batchOf(size_t chunkIndex) {
    for (Batch& batch : batches)
        if (batch.inUse && !batch.abandoned && batch.chunkIndex == chunkIndex) return &batch;
    return nullptr;
}

// The finished batch of chunk `chunkIndex`, after waiting a little for it;
// null when its worker is late or no worker has taken it yet: the chunk is
// then next()'s to render. Called with the lock held.
ParallelSchedule::Batch* ParallelSchedule::readyBatchFor(std::unique_lock<std::mutex>& guard, size_t chunkIndex) {
    // Several times what a worker needs for a chunk; a worker later than this has lost its processor.
    constexpr auto kPatience = std::chrono::microseconds(500);
    auto isReady = [&] {
        Batch* batch = batchOf(chunkIndex);
        return outOfMemory || !failure.empty() || (batch && batch->ready);
    };
    if (!isReady()) {
        if (waitingForBatch > 0 && !freeBatches.empty()) batchFreed.notify_all();  // no batch is held back now
        consumerWaiting = true;
        batchReady.wait_for(guard, kPatience, isReady);
        consumerWaiting = false;
    }
    if (outOfMemory) throw std::bad_alloc();
    if (!failure.empty()) return nullptr;
    Batch* batch = batchOf(chunkIndex);
    if (batch && batch->ready) return batch;
    if (batch) batch->abandoned = true;  // its worker hands it back when done
    else claimedChunks = chunkIndex + 1;  // no worker took it: nobody will
    return nullptr;
}

ParallelSchedule::Place ParallelSchedule::next(uint32_t code) {
    Place place;
    if (taken >= letters.size() || letters[taken] != code) {
        place.failure = "glyphs asked for out of list order";
        return place;
    }
    const size_t chunkIndex = taken / chunk;
    const bool newChunk = taken % chunk == 0;
    ++taken;
    if (newChunk) {
        std::unique_lock<std::mutex> guard(lock);
        if (held) handBack(*held);
        held = readyBatchFor(guard, chunkIndex);
        if (!failure.empty()) {
            place.failure = failure;
            return place;
        }
        localChunk = held ? SIZE_MAX : chunkIndex;
    }
    place.here = chunkIndex == localChunk;
    if (!place.here) place.slot = held->firstSlot + (taken - 1) % chunk;
    return place;
}

}  // namespace glyphsmith
