#include "render/parallel_glyph_source.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "render/thread_signals.h"

namespace glyphsmith {

namespace {

// A worker costs a thread and a face per font: by default one is started per
// this many letters at most, below which it does not pay for itself (95
// letters at 64 px are done sooner on one thread); an explicit -j gets its
// workers down to this many letters each.
constexpr size_t kLettersPerDefaultWorker = 128;
constexpr size_t kLettersPerWorker = 8;
// The window's glyphs take about this much memory per worker.
constexpr size_t kWindowBytesPerWorker = size_t{1} << 20;
constexpr size_t kLeastLettersPerWorker = 2;
constexpr size_t kMostLettersPerWorker = 64;
constexpr size_t kLargestChunk = 16;

// What one glyph in flight may hold: its bitmap, and its C text, which takes
// about eight characters a bitmap byte.
size_t glyphBytesEstimate(const GlyphSource& source, bool prepared) {
    const FontRenderer& font = *source.fonts.front();
    size_t bitmap = static_cast<size_t>(font.size()) * font.size() * static_cast<size_t>(font.bpp()) / 8;
    return 256 + bitmap * (prepared ? 9 : 1);
}

size_t lettersInFlightPerWorker(const GlyphSource& source, bool prepared) {
    return std::clamp(kWindowBytesPerWorker / glyphBytesEstimate(source, prepared), kLeastLettersPerWorker,
                      kMostLettersPerWorker);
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

// Every font of `source` again, with engines and faces of this thread's own.
GlyphSource twinOf(const GlyphSource& source) {
    GlyphSource twin;
    twin.advance = source.advance;
    for (const auto& font : source.fonts) {
        std::unique_ptr<FontRenderer> copy = font->twin();
        if (!copy->ready()) throw std::runtime_error("a worker thread could not open the font again: " + copy->failure());
        twin.fonts.push_back(std::move(copy));
    }
    return twin;
}

}  // namespace

int32_t workersFor(int32_t jobs, size_t letters) {
    size_t wanted = jobs > 0 ? static_cast<size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
    size_t useful = std::max<size_t>(1, letters / (jobs > 0 ? kLettersPerWorker : kLettersPerDefaultWorker));
    return static_cast<int32_t>(std::min(wanted, useful));
}

ParallelGlyphSource::ParallelGlyphSource(GlyphSource& source, const std::vector<uint16_t>& letters,
                                         int32_t workers, GlyphPrepare prepare)
    : source(source), letters(letters), prepare(std::move(prepare)) {
    const size_t count = static_cast<size_t>(std::max(1, workers));
    const size_t perWorker = lettersInFlightPerWorker(source, static_cast<bool>(this->prepare));
    chunk = chunkFor(letters.size(), count, perWorker);
    chunks = (letters.size() + chunk - 1) / chunk;
    batches.resize(windowChunksFor(letters.size(), count, perWorker, chunk));
    for (Batch& batch : batches) {
        batch.glyphs.resize(chunk);
        freeBatches.push_back(&batch);
    }
    SignalsHeldForNewThreads held;
    try {
        for (size_t i = 0; i < count; ++i) threads.emplace_back([this] { work(this->source); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for still give the same glyphs; none gives none.
        if (threads.empty()) throw;
    } catch (...) {
        stop();
        throw;
    }
}

ParallelGlyphSource::~ParallelGlyphSource() { stop(); }

void ParallelGlyphSource::stop() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    batchFreed.notify_all();
    batchReady.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

// Reads only the fonts' shared bytes and settings of `source`, which next()
// may be rendering with at the same time.
void ParallelGlyphSource::work(const GlyphSource& source) {
    std::unique_lock<std::mutex> guard(lock, std::defer_lock);
    try {
        GlyphSource own = twinOf(source);
        guard.lock();
        while (!stopping && claimedChunks < chunks) {
            if (freeBatches.empty()) {
                ++waitingForBatch;
                batchFreed.wait(guard);
                --waitingForBatch;
                continue;
            }
            Batch& batch = *freeBatches.back();
            freeBatches.pop_back();
            batch = Batch{std::move(batch.glyphs), claimedChunks++, true, false, false};
            guard.unlock();
            const size_t first = batch.chunkIndex * chunk;
            const size_t end = std::min(first + chunk, letters.size());
            for (size_t i = first; i < end; ++i) {
                Glyph& glyph = batch.glyphs[i - first];
                own.render(letters[i], glyph);
                if (prepare) prepare(glyph);
                glyph.isPrepared = static_cast<bool>(prepare);
            }
            guard.lock();
            batch.ready = true;
            if (batch.abandoned) handBack(batch);
            else if (consumerWaiting) batchReady.notify_one();
        }
    } catch (...) {
        if (!guard.owns_lock()) guard.lock();
        if (!failure) failure = std::current_exception();
        stopping = true;
        guard.unlock();
        batchFreed.notify_all();
        batchReady.notify_all();
    }
}

// Called with the lock held. Workers waiting for a batch are woken once a
// quarter of the window is free, not for every batch: waking a thread costs
// the writer's thread more than handing out the letters of a batch.
void ParallelGlyphSource::handBack(Batch& batch) {
    batch.inUse = false;
    freeBatches.push_back(&batch);
    if (waitingForBatch > 0 && freeBatches.size() >= std::max<size_t>(1, batches.size() / 4)) batchFreed.notify_all();
}

// Called with the lock held.
ParallelGlyphSource::Batch* ParallelGlyphSource::batchOf(size_t chunkIndex) {
    for (Batch& batch : batches)
        if (batch.inUse && !batch.abandoned && batch.chunkIndex == chunkIndex) return &batch;
    return nullptr;
}

// The finished batch of chunk `chunkIndex`, after waiting a little for it;
// null when its worker is late or no worker has taken it yet: the chunk is
// then next()'s to render. Called with the lock held.
ParallelGlyphSource::Batch* ParallelGlyphSource::readyBatchFor(std::unique_lock<std::mutex>& guard,
                                                               size_t chunkIndex) {
    // Several times what a worker needs for a chunk; a worker later than this has lost its processor.
    constexpr auto kPatience = std::chrono::microseconds(500);
    auto isReady = [&] {
        Batch* batch = batchOf(chunkIndex);
        return failure || (batch && batch->ready);
    };
    if (!isReady()) {
        if (waitingForBatch > 0 && !freeBatches.empty()) batchFreed.notify_all();  // no batch is held back now
        consumerWaiting = true;
        batchReady.wait_for(guard, kPatience, isReady);
        consumerWaiting = false;
    }
    if (failure) std::rethrow_exception(failure);
    Batch* batch = batchOf(chunkIndex);
    if (batch && batch->ready) return batch;
    if (batch) batch->abandoned = true;  // its worker hands it back when done
    else claimedChunks = chunkIndex + 1;  // no worker took it: nobody will
    return nullptr;
}

void ParallelGlyphSource::renderHere(uint16_t code, Glyph& glyph) {
    source.render(code, glyph);
    if (prepare) prepare(glyph);
    glyph.isPrepared = static_cast<bool>(prepare);
    ++here;
}

void ParallelGlyphSource::next(uint16_t code, Glyph& glyph) {
    if (taken >= letters.size() || letters[taken] != code) throw std::logic_error("glyphs asked for out of list order");
    const size_t chunkIndex = taken / chunk;
    const bool newChunk = taken % chunk == 0;
    ++taken;
    if (newChunk) {
        std::unique_lock<std::mutex> guard(lock);
        if (held) handBack(*held);
        held = readyBatchFor(guard, chunkIndex);
        localChunk = held ? SIZE_MAX : chunkIndex;
    }
    if (chunkIndex == localChunk) return renderHere(code, glyph);
    std::swap(glyph, held->glyphs[(taken - 1) % chunk]);
}

}  // namespace glyphsmith
