#include "render/parallel_glyph_source.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "render/thread_signals.h"

namespace glyphsmith {

namespace {

// A worker costs a thread and a face per font; below this many letters each
// it does not pay for itself.
constexpr size_t kLettersPerWorker = 32;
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
    size_t useful = std::max<size_t>(1, letters / kLettersPerWorker);
    return static_cast<int32_t>(std::min(wanted, useful));
}

ParallelGlyphSource::ParallelGlyphSource(const GlyphSource& source, const std::vector<uint16_t>& letters,
                                         int32_t workers, GlyphPrepare prepare)
    : letters(letters), prepare(std::move(prepare)) {
    const size_t count = static_cast<size_t>(std::max(1, workers));
    const size_t perWorker = lettersInFlightPerWorker(source, static_cast<bool>(this->prepare));
    chunk = chunkFor(letters.size(), count, perWorker);
    chunkReady.assign(windowChunksFor(letters.size(), count, perWorker, chunk), 0);
    slots.resize(chunkReady.size() * chunk);
    SignalsHeldForNewThreads held;
    try {
        for (size_t i = 0; i < count; ++i) threads.emplace_back([this, &source] { work(source); });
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
    roomFreed.notify_all();
    glyphReady.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

void ParallelGlyphSource::work(const GlyphSource& source) {
    std::unique_lock<std::mutex> guard(lock, std::defer_lock);
    try {
        GlyphSource own = twinOf(source);
        guard.lock();
        while (!stopping && claimed < letters.size()) {
            if (claimed >= released + slots.size()) {
                ++waitingForRoom;
                roomFreed.wait(guard);
                --waitingForRoom;
                continue;
            }
            const size_t first = claimed;
            const size_t end = std::min(first + chunk, letters.size());
            claimed = first + chunk;
            guard.unlock();
            for (size_t i = first; i < end; ++i) {
                Glyph& glyph = slots[i % slots.size()];
                own.render(letters[i], glyph);
                if (prepare) prepare(glyph);
                glyph.isPrepared = static_cast<bool>(prepare);
            }
            guard.lock();
            chunkReady[(first / chunk) % chunkReady.size()] = 1;
            if (consumerWaiting) glyphReady.notify_one();
        }
    } catch (...) {
        if (!guard.owns_lock()) guard.lock();
        if (!failure) failure = std::current_exception();
        stopping = true;
        guard.unlock();
        roomFreed.notify_all();
        glyphReady.notify_all();
    }
}

// Gives the chunk just handed out back to the workers and waits for the next one.
void ParallelGlyphSource::takeNextChunk() {
    std::unique_lock<std::mutex> guard(lock);
    if (taken > 0) {
        chunkReady[((taken - 1) / chunk) % chunkReady.size()] = 0;
        released = taken;
    }
    char& ready = chunkReady[(taken / chunk) % chunkReady.size()];
    while (!ready && !failure) {
        consumerWaiting = true;
        glyphReady.wait(guard);
        consumerWaiting = false;
    }
    if (failure) std::rethrow_exception(failure);
    heldEnd = std::min(taken + chunk, letters.size());
    bool wake = waitingForRoom > 0;
    guard.unlock();
    if (wake) roomFreed.notify_one();
}

void ParallelGlyphSource::next(uint16_t code, Glyph& glyph) {
    if (taken >= letters.size() || letters[taken] != code) throw std::logic_error("glyphs asked for out of list order");
    if (taken == heldEnd) takeNextChunk();
    std::swap(glyph, slots[taken % slots.size()]);
    ++taken;
}

}  // namespace glyphsmith
